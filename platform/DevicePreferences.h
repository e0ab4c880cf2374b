#pragma once
// The device's default shared preferences: text other SDKs leave for the game (the consent form's
// additional-consent text). Reached by the game through the OS call bridge.
#include <map>
#include <string>

namespace platform {

class DevicePreferences {
public:
    static constexpr const char* managerClass = "android.preference.PreferenceManager";
    static constexpr const char* preferencesClass = "android.content.SharedPreferences";

    void setString(const std::string& key, std::string value) { values_[key] = std::move(value); }
    std::string getString(const std::string& key, const std::string& fallback) const {
        auto it = values_.find(key);
        return it == values_.end() ? fallback : it->second;
    }
    void remove(const std::string& key) { values_.erase(key); }

private:
    std::map<std::string, std::string> values_;
};

} // namespace platform
