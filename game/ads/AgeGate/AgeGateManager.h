#pragma once
// The player's stored age, the legal age and the minor test. The ages live in the engine's
// preference store as decimal numbers; the caches belong to the launch.
namespace AgeGate {

class AgeGateManager {
public:
    static constexpr const char* USER_AGE_KEY = "Age_Gate_User_Age";
    static constexpr const char* LEGAL_AGE_KEY = "Age_Gate_Legal_Age";
    // The remote variable that can set the legal age.
    static constexpr const char* REMOTE_LEGAL_AGE_KEY = "Legal_Age";
    static constexpr float DEFAULT_LEGAL_AGE = 13.0f;

    // -1 when none is stored.
    static float Age();
    static void Age(float value);
    // 13 when none is stored.
    static float LegalAge();
    static void LegalAge(float value);
    // A player with no stored age counts as a minor; a player at the legal age does not.
    static bool IsMinor();

    // The remote "Legal_Age" as a whole number, when online and the value reads as one.
    static bool TryReadRemoteLegalAge(int& legalAge);
};

} // namespace AgeGate
