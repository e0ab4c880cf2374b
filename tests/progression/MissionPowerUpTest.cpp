// What the world asks the missions before it lays a power-up: whether an unfinished active mission
// is about picking up (or using) that kind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "progression/MissionManager.h"

namespace {

// Fills in the id alone, because both the match against a power-up kind and the saved completion
// flag go by the id. The other members keep their defaults.
std::shared_ptr<Mission> mission(const std::string& id) {
    auto m = std::make_shared<Mission>();
    m->id = id;
    return m;
}

} // namespace

TEST(MissionPowerUps, EachKindMatchesTheMissionsThatHoldEveryPartOfItsPattern) {
    engine::Runtime rt;
    MissionManager& missions = engine::GameObject::create("Missions").addComponent<MissionManager>();
    struct Case {
        PowerUpTypes type;
        const char* id;
        bool asked;
    };
    // The parts of a pattern may stand in any order, so Run_DCB_Pick_ still asks for double coins,
    // but the letters must match in case, so mcoin does not. Revive goes with Use and not with
    // Pick. HeadStart, MysteryBox, Cap and None are refused even when the id seems to name them.
    const std::vector<Case> cases = {
        {PowerUpTypes::DoubleCoin, "Pick_3_DCB", true},
        {PowerUpTypes::CoinMagnet, "Pick_2_Magnet_OneRun", true},
        {PowerUpTypes::Invincibility, "Pick_4_Shield", true},
        {PowerUpTypes::SpeedIncrease, "Pick_5_SpeedB", true},
        {PowerUpTypes::Revive, "Use_2_Feathers", true},
        {PowerUpTypes::MegaCoin, "Pick_12_Mcoin", true},
        {PowerUpTypes::JetPack, "Pick_3_Wings", true},
        {PowerUpTypes::JetPack, "Pick_200_Wings_Coins", true},
        {PowerUpTypes::DoubleCoin, "Run_DCB_Pick_", true},
        {PowerUpTypes::DoubleCoin, "Collect_3_DCB", false},
        {PowerUpTypes::DoubleCoin, "Pick_3_Magnet", false},
        {PowerUpTypes::MegaCoin, "Pick_12_mcoin", false},
        {PowerUpTypes::Revive, "Pick_2_Feathers", false},
        {PowerUpTypes::HeadStart, "Pick_1_HeadStart", false},
        {PowerUpTypes::MysteryBox, "Pick_1_MysteryBox", false},
        {PowerUpTypes::Cap, "Pick_1_Cap", false},
        {PowerUpTypes::None, "Pick_3_DCB", false},
    };
    // Each round puts a new mission in slot 1 and leaves slots 0 and 2 untouched, so one id at a
    // time decides the answer.
    for (const Case& c : cases) {
        (*missions.activeMissions)[1] = mission(c.id);
        EXPECT_EQ(missions.DoesActiveMissionContainPowerUp(c.type), c.asked) << c.id;
    }
}

TEST(MissionPowerUps, AFinishedMissionAsksForNothing) {
    engine::Runtime rt;
    MissionManager& missions = engine::GameObject::create("Missions").addComponent<MissionManager>();
    EXPECT_FALSE(missions.DoesActiveMissionsContainAnyPowerUp()) << "no active missions yet";

    // A reference to the manager's own array, so the assignments below change what the manager
    // looks at. Jump_20 concerns no power-up, which leaves slot 2 to decide both answers.
    auto& slots = *missions.activeMissions;
    slots[0] = mission("Jump_20");
    slots[2] = mission("Pick_12_Mcoin");
    EXPECT_TRUE(missions.DoesActiveMissionContainPowerUp(PowerUpTypes::MegaCoin));
    EXPECT_TRUE(missions.DoesActiveMissionsContainAnyPowerUp());

    // The mission stays in its slot and its id still matches. The flag saved under MissioneId_
    // plus the id is what takes it out of both answers.
    slots[2]->MarkCompleteStatus(true);
    EXPECT_EQ(engine::Prefs::getString("MissioneId_Pick_12_Mcoin"), "1");
    EXPECT_FALSE(missions.DoesActiveMissionContainPowerUp(PowerUpTypes::MegaCoin));
    EXPECT_FALSE(missions.DoesActiveMissionsContainAnyPowerUp());

    // The saved flag decides: "0" is unfinished, any other text finished.
    for (const char* saved : {"0", "true", "2"}) {
        engine::Prefs::setString("MissioneId_Pick_12_Mcoin", saved);
        EXPECT_EQ(missions.DoesActiveMissionContainPowerUp(PowerUpTypes::MegaCoin), std::string(saved) == "0")
            << saved;
    }
    // The same mission in a second slot of a new set is still finished.
    slots[1] = mission("Pick_12_Mcoin");
    EXPECT_FALSE(missions.DoesActiveMissionsContainAnyPowerUp());
}
