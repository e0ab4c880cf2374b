/*
 * Supplies the shared serializer settings, reports JSON exceptions to the debug log, and removes
 * unwanted object members from a tree in place before it is written as text.
 */
#include "services/Utils/VXJsonHelper.h"

#include <vector>

#include "services/Utils/Debug.h"

const JsonSerializerSettings VXJsonHelper::defaultSerializerSettings{true, false};
const JsonSerializerSettings VXJsonHelper::ignoreNullAndDefaultSettings{true, true};

void VXJsonHelper::PrintException(const std::exception& e, std::string_view functionName) {
    if (!Debug::DebugLogEnabled()) return;
    Debug::LogImportant("VXJsonHelper->{0}->>InnerException: {1}", functionName, e.what());
}

void VXJsonHelper::Prune(nlohmann::ordered_json& tree, const JsonSerializerSettings& settings) {
    auto leaveOut = [&](const nlohmann::ordered_json& v) {
        // Null is also a default value, so either setting drops it.
        if (v.is_null()) return settings.ignoreNullValues || settings.ignoreDefaultValues;
        if (!settings.ignoreDefaultValues) return false;
        if (v.is_boolean()) return !v.get<bool>();
        // Compared as a double, so 0, 0.0 and -0.0 all count as default.
        if (v.is_number()) return v.get<double>() == 0;
        return false;
    };
    // An explicit stack replaces recursion. Parents are handled before children, so {"a":{"b":0}}
    // ends as {"a":{}} when defaults are ignored.
    std::vector<nlohmann::ordered_json*> pending{&tree};
    while (!pending.empty()) {
        nlohmann::ordered_json* node = pending.back();
        pending.pop_back();
        if (node->is_object()) {
            for (auto it = node->begin(); it != node->end();) {
                if (leaveOut(*it))
                    it = node->erase(it);
                else
                    ++it;
            }
        }
        // Child pointers are taken only after erasing, which would move the members. Array
        // elements are visited but never removed, so positions hold.
        if (node->is_structured())
            for (auto& child : *node) pending.push_back(&child);
    }
}
