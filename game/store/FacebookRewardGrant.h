#pragma once
// The Facebook login reward, paid once per install from the price list's "FB_REWARD" item: its
// Gems as tokens, its Coins as coins and its Extra_1 as head starts. The store's login offer and the
// reward popup both pay through Grant, so the claimed flag is tested and stored in one place, and
// only once something was paid: without the item the reward stays unclaimed for a later try.
#include <memory>

class PricingItem;

class FacebookRewardGrant {
public:
    static constexpr const char* ItemName = "FB_REWARD";
    static constexpr const char* ClaimedKey = "FbClaim";

    enum class Result { Granted, AlreadyClaimed, NoItem };
    struct Paid {
        Result result = Result::NoItem;
        int tokens = 0;
        int coins = 0;
        int headStarts = 0;
    };

    // "FbClaim" holds 1.
    static bool IsClaimed();
    // Pays the price list's reward unless it was claimed, then stores the claim and restarts the
    // balance counters.
    static Paid Grant();
    // The same with the item in hand; a missing item pays and stores nothing.
    static Paid Grant(const std::shared_ptr<PricingItem>& item);
};
