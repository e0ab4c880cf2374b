#pragma once
// A piecewise value over the distance travelled (speeds, chances, section numbers). Reading keeps a
// cursor on the last segment used and only scans forward from it, so reads are cheap when the
// distance grows; a smaller distance read after a larger one does not move the cursor back.
#include <vector>

#include "engine/Template.h"

class DistanceValue {
public:
    int startDistance = 0;
    float startValue = 0;
    int endDistance = 0;
    float endValue = 0;
    // false: startValue from startDistance on, for ever.
    bool useEndDistance = false;

    DistanceValue() = default;
    DistanceValue(int sd, float sv, int ed, float ev, bool ued)
        : startDistance(sd), startValue(sv), endDistance(ed), endValue(ev), useEndDistance(ued) {}

    float getValue(float distance) const;
    bool withinDistance(float distance) const;
};

class DistanceValueList {
public:
    std::vector<DistanceValue> values;
    bool loop = false;
    float loopBackToValue = 0;
    // Working state of the reader.
    int lastEndDistanceIndex = 0;
    std::vector<int> endDistances;
    int loopBackToIndex = 0;

    DistanceValueList() = default;
    explicit DistanceValueList(bool l) : loop(l) {}
    explicit DistanceValueList(const DistanceValue& v) : values{v} {}

    void init();
    void reset() { lastEndDistanceIndex = 0; }
    int count() const { return static_cast<int>(values.size()); }
    float getValue(float distance);
    float getValue(float distance, const char* /*gameobjname*/) { return getValue(distance); }
    int getIndexFromDistance(float distance);
    // The smallest and largest start values and end values (of segments with an end); min > max when
    // there are no segments.
    void getMinMaxValue(float& min, float& max) const;
};

// Template file forms: {"startDistance": 0, "startValue": 1, "endDistance": 100, "endValue": 2,
// "useEndDistance": true} and {"values": [...], "loop": false, "loopBackToValue": 0}.
void readTemplateValue(const engine::TemplateJson& j, DistanceValue& out);
void readTemplateValue(const engine::TemplateJson& j, DistanceValueList& out);
