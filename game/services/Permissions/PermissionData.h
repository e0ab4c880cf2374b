#pragma once
// One permission's state as the native side reports it: the old-style answer (a dictionary) or one
// element of a single-permission answer (a JSON array of objects).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/Utils/VXJsonHelper.h"

class PermissionData {
public:
    static constexpr const char* KEY_PERMISSION = "permission";
    static constexpr const char* KEY_GRANT_RESULT = "grantResult";
    static constexpr const char* KEY_IS_RATIONAL_ASKED = "isRationalAsked";
    static constexpr const char* KEY_CAN_SHOW_RATIONAL_DIALOG = "canShowRationalDialog";
    static constexpr const char* KEY_IS_EXIT_CLICKED = "isExitClicked";

    PermissionData() = default;
    // The dictionary form: the fields are taken from it when it has entries; flags accept true/false
    // or their texts; a missing key gives false or nothing.
    explicit PermissionData(const nlohmann::ordered_json& dictionary);

    std::string permission;
    bool isRationalAsked = false;
    bool isExitClicked = false;
    nlohmann::ordered_json dict = nlohmann::ordered_json::object();
    std::string displayableName;
    std::string name;
    bool hasAskedAlready = false;
    bool isRequired = false;
    bool canShowRationalDialog = false;

    const std::string& Permission() const { return permission; }
    bool CanShowRationalDialog() const { return canShowRationalDialog; }

    // A single-permission answer; nothing (logged) when it is not such an array.
    static std::optional<std::vector<PermissionData>> ParseArray(std::optional<std::string_view> nativeJson);
    // The public fields and the two properties as one JSON object (for log lines).
    std::string ToString() const;
};

VX_JSON_RECORD(PermissionData, displayableName, name, hasAskedAlready, isRequired, canShowRationalDialog)
