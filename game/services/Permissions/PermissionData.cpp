/*
 * Builds permission records from the two JSON forms of native answers and writes them out for
 * logging. The dictionary form goes through the constructor, the array form through the record
 * declaration in the header, and each fills a different set of fields.
 */
#include "services/Permissions/PermissionData.h"

#include "services/Utils/Json.h"

namespace {

bool readFlag(const nlohmann::ordered_json& dict, const char* key) {
    auto it = dict.find(key);
    if (it == dict.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    // Only these three spellings count as true; "tRUE" or the number 1 gives false.
    if (it->is_string()) {
        const std::string& text = it->get_ref<const std::string&>();
        return text == "true" || text == "True" || text == "TRUE";
    }
    return false;
}

std::string readText(const nlohmann::ordered_json& dict, const char* key) {
    auto it = dict.find(key);
    if (it == dict.end() || it->is_null()) return {};
    // Other JSON types are kept as their JSON text, so the number 5 becomes "5".
    return it->is_string() ? it->get<std::string>() : it->dump();
}

} // namespace

PermissionData::PermissionData(const nlohmann::ordered_json& dictionary) {
    if (!dictionary.is_object() || dictionary.empty()) return;
    // The full dictionary is kept, so entries without a field here, such as grantResult, can still
    // be read from it.
    dict = dictionary;
    permission = readText(dict, KEY_PERMISSION);
    isRationalAsked = readFlag(dict, KEY_IS_RATIONAL_ASKED);
    canShowRationalDialog = readFlag(dict, KEY_CAN_SHOW_RATIONAL_DIALOG);
    isExitClicked = readFlag(dict, KEY_IS_EXIT_CLICKED);
}

std::optional<std::vector<PermissionData>> PermissionData::ParseArray(std::optional<std::string_view> nativeJson) {
    // Elements carry their permission in name; permission and dict keep their defaults, so match
    // these records by name.
    return VXJsonHelper::Deserialize<std::vector<PermissionData>>(nativeJson);
}

std::string PermissionData::ToString() const {
    nlohmann::ordered_json out = {{"permission", permission},
                                  {"isRationalAsked", isRationalAsked},
                                  {"isExitClicked", isExitClicked},
                                  {"dict", dict},
                                  {"displayableName", displayableName},
                                  {"name", name},
                                  {"hasAskedAlready", hasAskedAlready},
                                  {"isRequired", isRequired},
                                  {"canShowRationalDialog", canShowRationalDialog},
                                  {"Permission", permission},
                                  {"CanShowRationalDialog", canShowRationalDialog}};
    return Json::Serialize(out);
}
