#pragma once
// The object templates of the playable characters, one per roster type in type order, and of the
// pursuer, read from one file in data/ and checked there: the tuning a run needs (a jump, gravity,
// slide and stumble times, a speed for every distance), and a state machine holding every parameter
// and state the hero's animation drives. The characters share state machines named in the file's
// "controllers". A file that fails its check is not used (logged): the scene then has no characters.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Template.h"

class CharacterTemplates {
public:
    static constexpr std::string_view FileName = "Runner/CharacterTemplates.json";

    // By character type.
    std::vector<std::shared_ptr<const engine::Template>> characters;
    std::shared_ptr<const engine::Template> pursuer;

    // Reads and checks the file's text; nothing (logged, with where the fault is) when it does not hold.
    static std::optional<CharacterTemplates> FromText(std::string_view text, std::string_view source);
    // The shipped file, read once per runtime; empty (logged) when it is missing or bad.
    static std::shared_ptr<const CharacterTemplates> Current();
    // Registers the component kinds the characters' templates use; idempotent.
    static void DefineKinds();

    // The parameters the hero's animation sets, with their kinds ("Bool", "Trigger", "Float", "Int"),
    // and the states it waits for.
    static const std::vector<std::pair<std::string, std::string>>& RequiredParameters();
    static const std::vector<std::string>& RequiredStates();
};
