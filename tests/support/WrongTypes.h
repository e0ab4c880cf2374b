#pragma once
// Copies of a good document, each with one member's value swapped for a value of another JSON type.
// Members are taken once per place in the document's shape (an object in a list stands for every
// entry of that list with its kind, wherever the list nests), so a large template file gives a few
// hundred copies, not thousands.
#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

struct WrongTypeCase {
    // Where the swap is, as "characters[].components[PlayerController].jumpHeight".
    std::string path;
    // What a refusal may name to say where: the member's key (the list's key for a list entry), or
    // the two places around it (keys, or the kind of a component).
    std::vector<std::string> names;
    std::string text;
};

namespace wrongtypes {

using Json = nlohmann::ordered_json;

// A value of another type; a list and an object become a single value, as a child that is no object.
inline Json otherThan(const Json& value) {
    if (value.is_number()) return "7";
    if (value.is_boolean()) return "yes";
    return 7;
}

// A list entry that is an object with a text "kind" is named by it.
inline std::string entryName(const Json& entry) {
    if (entry.is_object())
        if (auto it = entry.find("kind"); it != entry.end() && it->is_string()) return it->get<std::string>();
    return {};
}

struct Walker {
    Json root;
    std::set<std::string> seen;
    std::vector<WrongTypeCase> out;

    // shape is the place as the dedup sees it: below an object in a list it starts again at that
    // entry, so the same member of the same kind of entry is tried once wherever it nests.
    // names holds the places from the root down to value, innermost last.
    void visit(Json& value, const std::string& path, const std::string& shape,
               std::vector<std::string> names) {
        if (!path.empty() && seen.insert(shape).second) {
            Json kept = otherThan(value);
            value.swap(kept);
            std::vector<std::string> around(names.rbegin(),
                                            names.rbegin() + std::min<size_t>(3, names.size()));
            out.push_back({path, std::move(around), root.dump()});
            value.swap(kept);
        }
        const std::string key = names.empty() ? std::string() : names.back();
        if (value.is_object()) {
            for (auto it = value.begin(); it != value.end(); ++it) {
                std::vector<std::string> inner = names;
                inner.push_back(it.key());
                visit(it.value(), path + (path.empty() ? "" : ".") + it.key(),
                      shape + (shape.empty() ? "" : ".") + it.key(), std::move(inner));
            }
        } else if (value.is_array()) {
            for (Json& entry : value) {
                const std::string kind = entryName(entry);
                const std::string step = "[" + kind + "]";
                std::vector<std::string> inner = names;
                // An entry is named by its list; a component's members also by its kind.
                if (!kind.empty()) inner.push_back(kind);
                visit(entry, path + step, entry.is_object() ? key + step : shape + step, std::move(inner));
            }
        }
    }
};

} // namespace wrongtypes

inline std::vector<WrongTypeCase> wrongTypeCases(std::string_view text) {
    wrongtypes::Walker walker;
    walker.root = wrongtypes::Json::parse(text);
    walker.visit(walker.root, "", "", {});
    return std::move(walker.out);
}

} // namespace testsupport
