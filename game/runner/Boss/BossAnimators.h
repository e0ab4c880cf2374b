#pragma once
// The boss's state machines, read from one file in data/ and checked there: the boss's own must
// answer every trigger its animation controller fires from every state, and the fight attachments'
// the "FlyAway" their effect manager fires, since a trigger nothing answers stays set and fires
// later in some other state. A machine that fails its check is not used (logged): that object then
// plays no animation.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"

class BossAnimators {
public:
    static constexpr std::string_view FileName = "Runner/BossAnimators.json";

    std::shared_ptr<const engine::AnimatorController> boss;
    std::shared_ptr<const engine::AnimatorController> fightAttachment;

    // Reads and checks the file's text; nothing (logged, with where the fault is) when it does not hold.
    static std::optional<BossAnimators> FromText(std::string_view text, std::string_view source);
    // The shipped file, read once per runtime; empty (logged) when it is missing or bad.
    static std::shared_ptr<const BossAnimators> Current();

    // The first state of `controller` from which one of `triggers` leads nowhere at once, as
    // "state \"Dead\" does not answer \"Jump1\""; "" when every state answers every trigger.
    static std::string UnansweredTrigger(const engine::AnimatorController& controller,
                                         const std::vector<std::string>& triggers);
};
