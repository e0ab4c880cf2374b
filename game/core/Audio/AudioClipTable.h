#pragma once
// The clips the main scene gives its AudioManager, read from one authored file in data/: each clip
// field of the manager by name, with the clip's name and length, and each clip group as a list. The
// file is checked whole when it is read: an unknown field, a group given as one clip (or the
// reverse), a clip without a name or with a length that is not a positive number of seconds refuses
// it (logged, with where), and the manager then stays silent. Fields the file leaves out are logged
// and stay empty.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Audio/AudioManager.h"

class AudioClipTable {
public:
    static constexpr std::string_view FileName = "Audio/AudioClips.json";

    std::map<std::string, AudioManager::Clip, std::less<>> clips;
    std::map<std::string, AudioManager::ClipGroup, std::less<>> groups;
    float soundEffectsVolume = 1;

    // Nothing, with the reason in error, when the text is not a valid table.
    static std::optional<AudioClipTable> FromText(std::string_view text, std::string_view source,
                                                  std::string& error);
    // The shipped table; an empty one (logged) when it is missing or invalid.
    static AudioClipTable Load();

    // Sets every clip field of the manager from the table.
    void applyTo(AudioManager& manager) const;
    // The fields of the manager the table does not set.
    std::vector<std::string> missingFields() const;
};
