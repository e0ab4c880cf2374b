#pragma once
// The track sections a template may appear in; an empty set means every section.
#include <set>
#include <vector>

class SectionList {
public:
    std::set<int> sections;

    SectionList() = default;
    explicit SectionList(const std::vector<int>& sectionArray)
        : sections(sectionArray.begin(), sectionArray.end()) {}
    bool containsSection(int section) const { return sections.count(section) > 0; }
    int count() const { return static_cast<int>(sections.size()); }
};
