// The menu's festival banner by the active festival, and the festival gift panel: its claim takes the
// gift box to the box screen, its back key is refused.
#include <gtest/gtest.h>

#include "progression/MysteryBox.h"
#include "progression/MysteryBoxTimer.h"
#include "screens/DispatcherFixture.h"

namespace {

using namespace dispatchertest;

// The tests show a screen through the GUI manager and then look objects up by path. A claim leaves
// its source in two statics that outlive the test, so the destructor resets them.
class FestivalScreens : public DispatcherInRun {
protected:
    ~FestivalScreens() override {
        MysteryBoxTimer::m_mysteryboxSource = MysteryBoxTimer::MysteryBoxSource::NONE;
        MysteryBox::m_ChestSource = MysteryBox::eChestSource{};
    }
};

TEST_F(FestivalScreens, OnlyTheFestivalThatFliesTheBannerShowsIt) {
    const struct {
        Festival festival;
        bool banner;
    } cases[] = {{Festival::None, false},
                 {Festival::Janmasthami, false},
                 {Festival::Ganesha, false},
                 {Festival::RepublicDay, true}};
    for (const auto& c : cases) {
        game->activeFestival = c.festival;
        // The panel is hidden first so that showGUI has to turn it on again under the new
        // festival; from the second case on it would otherwise already be showing.
        gui->activateObject(gui->mainMenuPanel.get(), false);
        gui->showGUI(GUIState::MainMenu);
        // The holder object is shown for every festival, and only its Banner child depends on the
        // case.
        ASSERT_TRUE(shown("MainMenu/FestivalBanner"));
        EXPECT_EQ(shown("MainMenu/FestivalBanner/Banner"), c.banner) << static_cast<int>(c.festival);
    }
}

TEST_F(FestivalScreens, TheGiftsClaimOpensTheBoxScreenAndItsBackKeyIsRefused) {
    engine::LogCapture log;
    gui->showGUI(GUIState::DiwaliRewardPanel);
    ASSERT_TRUE(shown("FestivalReward"));
    EXPECT_FALSE(shown("MainMenu"));
    auto* panel = at("FestivalReward")->getComponent<GUIClickEventReceiver>();
    EXPECT_EQ(panel->clickType, ClickType::NoBackKey);
    EXPECT_EQ(at("FestivalReward/Claim")->getComponent<GUIClickEventReceiver>()->clickType,
              ClickType::DiwaliRewardClaim);

    // The panel itself carries the NoBackKey command, so pressing it runs the refusal: the press
    // is accepted, the panel stays and the message is logged.
    ASSERT_EQ(engine::ui::press(at("FestivalReward")), engine::ui::PressResult::Pressed);
    EXPECT_TRUE(shown("FestivalReward"));
    EXPECT_TRUE(log.contains("You can not go back at this stage")) << log.text();

    // The claim is checked as one box more than before, together with the saved claimed mark and
    // the change of screen.
    const int boxes = data->GetNumOfMysteryBoxCollected();
    ASSERT_EQ(engine::ui::press(at("FestivalReward/Claim")), engine::ui::PressResult::Pressed);
    EXPECT_EQ(engine::Prefs::getInt("DiwaliRewardClaimed", 0), 1);
    EXPECT_EQ(data->GetNumOfMysteryBoxCollected(), boxes + 1);
    EXPECT_FALSE(shown("FestivalReward"));
    EXPECT_TRUE(shown("MysteryBox"));
    EXPECT_EQ(MysteryBoxTimer::m_mysteryboxSource, MysteryBoxTimer::MysteryBoxSource::DIWALIGIFT);
    EXPECT_EQ(MysteryBox::m_ChestSource, MysteryBox::eChestSource::DIWALI_REWARD);
    // The box screen is also told which screen it was opened from.
    EXPECT_EQ(MysteryBox::m_transitionfrom, GUIState::DiwaliRewardPanel);
}

} // namespace
