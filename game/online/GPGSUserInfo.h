#pragma once
// The record of a signed-in games-service user in its JSON form: eight texts, each of which may be
// absent, written as one compact object that leaves absent members out. Nothing in the game builds
// one yet; the service layer announces the user as this text.
#include <optional>
#include <string>

namespace VXPlugins {

class GPGSUserInfo {
public:
    // How a record is written; the default leaves absent values out.
    struct SerializerSettings {
        bool ignoreAbsentValues = true;
    };
    static const SerializerSettings defaultSerializerSettings;

    std::optional<std::string> displayName, email, familyName, givenName, id, title, serverAuthCode, idToken;

    const std::optional<std::string>& DisplayName() const { return displayName; }
    const std::optional<std::string>& Email() const { return email; }
    const std::optional<std::string>& FamilyName() const { return familyName; }
    const std::optional<std::string>& GivenName() const { return givenName; }
    const std::optional<std::string>& Id() const { return id; }
    const std::optional<std::string>& Title() const { return title; }
    const std::optional<std::string>& ServerAuthCode() const { return serverAuthCode; }
    const std::optional<std::string>& IdToken() const { return idToken; }

    // The compact JSON text; empty when the writer fails (logged).
    std::string ToString() const;

    // No value gives no text, nor does a failing writer (logged).
    static std::optional<std::string>
    Serialize(const std::optional<GPGSUserInfo>& value,
              const SerializerSettings& settings = defaultSerializerSettings);
};

} // namespace VXPlugins
