/*
 * Turns a user record into JSON text. ToString calls Serialize with the default settings and
 * flattens a missing result to an empty string; Serialize walks a table of keys and members, and
 * the table's order is the order in the text.
 */
#include "online/GPGSUserInfo.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "services/Utils/Debug.h"

namespace VXPlugins {

const GPGSUserInfo::SerializerSettings GPGSUserInfo::defaultSerializerSettings{};

std::string GPGSUserInfo::ToString() const {
    return Serialize(*this).value_or(std::string());
}

std::optional<std::string> GPGSUserInfo::Serialize(const std::optional<GPGSUserInfo>& value,
                                                   const SerializerSettings& settings) {
    if (!value) return std::nullopt;
    const std::pair<const char*, const std::optional<std::string>*> members[] = {
        {"displayName", &value->displayName},
        {"email", &value->email},
        {"familyName", &value->familyName},
        {"givenName", &value->givenName},
        {"id", &value->id},
        {"title", &value->title},
        {"serverAuthCode", &value->serverAuthCode},
        {"idToken", &value->idToken}};
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [key, member] : members) {
        // Absent and empty differ: an empty displayName is written as "", while an absent one is
        // left out or, with ignoreAbsentValues off, written as null.
        if (*member)
            json[key] = **member;
        else if (!settings.ignoreAbsentValues)
            json[key] = nullptr;
    }
    try {
        return json.dump();
    } catch (const std::exception& e) {
        // A text that is not UTF-8 cannot be written.
        Debug::Log(std::string("GPGSUserInfo->>Serialize->>") + e.what());
        return std::nullopt;
    }
}

} // namespace VXPlugins
