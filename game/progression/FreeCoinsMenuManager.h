#pragma once
// The main menu's free-reward offer: the offers in use, the one on show and the character whose
// tokens a CAP offer grants. The draw takes only what can be granted: a CAP offer while a character
// is still locked, and no offer at all when nothing eligible is left.
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "progression/FreeCoinsMenuData.h"
#include "runner/Characters/CharacterType.h"

class FreeCoinsMenuManager : public engine::Component {
public:
    static inline engine::Handle<FreeCoinsMenuManager> instance;

    // The build's own offers until the file replaces them.
    FreeCoinsMenuData FreeCoinsData;
    // The offer on show; empty when none has been drawn.
    std::optional<FreeCoinsMenuReward> CurrentReward;
    CharacterType CurrentCap = CharacterType::NONE;

    void awake() override { instance = this; }
    void start() override;
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    void ReadData();
    // The weighted draw; sets CurrentCap. Nothing when no offer is eligible.
    std::optional<FreeCoinsMenuReward> GetNextReward();
    // Unlocking a character ends a CAP offer of its tokens, so a new offer is drawn.
    void EmptyCapOfferFor(CharacterType unlocked);

    // The drawn entry's index for the random value r in [0, sum of eligible weights); the first
    // eligible entry when every weight is 0; nothing when none is eligible.
    static std::optional<size_t> Pick(const std::vector<FreeCoinsMenuReward>& offers, bool capEligible,
                                      int r);
    static int EligibleWeight(const std::vector<FreeCoinsMenuReward>& offers, bool capEligible);
};
