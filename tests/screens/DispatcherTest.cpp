// The button dispatcher's frame: the command families, the click blocker and the update notice, the
// button sound of a value without its command, and the lap percentage.
#include <gtest/gtest.h>

#include "screens/DispatcherFixture.h"

namespace {

using namespace dispatchertest;

// The families as the screens' designers listed them; every value 0..185 is in exactly one.
std::vector<int> expand(std::initializer_list<std::pair<int, int>> spans) {
    // Both ends of a span belong to it: {53, 55} gives 53, 54 and 55, and {2, 2} gives just 2.
    std::vector<int> out;
    for (const auto& [first, last] : spans)
        for (int v = first; v <= last; ++v) out.push_back(v);
    return out;
}

// Checks the table against GroupOf, and the table against itself. A value listed twice or left out
// fails the count below even where GroupOf agrees with the entries present.
TEST(ClickTypes, TheFiveCommandFamiliesPartitionEveryValue) {
    const std::vector<std::pair<ClickTypeGroup, std::vector<int>>> families = {
        {ClickTypeGroup::RunAndNavigation, expand({{2, 2},
                                                   {4, 12},
                                                   {19, 31},
                                                   {41, 49},
                                                   {69, 69},
                                                   {71, 74},
                                                   {76, 78},
                                                   {86, 90},
                                                   {112, 112},
                                                   {129, 129},
                                                   {134, 134},
                                                   {146, 149},
                                                   {156, 156},
                                                   {163, 163},
                                                   {173, 175},
                                                   {179, 179},
                                                   {184, 185}})},
        {ClickTypeGroup::MissionsAndRewards, expand({{53, 55},
                                                     {57, 59},
                                                     {79, 79},
                                                     {81, 82},
                                                     {93, 93},
                                                     {143, 144},
                                                     {150, 150},
                                                     {161, 161},
                                                     {169, 171},
                                                     {176, 178},
                                                     {182, 182}})},
        {ClickTypeGroup::StoreAndWardrobe, expand({{3, 3},
                                                   {17, 18},
                                                   {32, 38},
                                                   {50, 50},
                                                   {56, 56},
                                                   {60, 64},
                                                   {68, 68},
                                                   {94, 100},
                                                   {106, 106},
                                                   {113, 126},
                                                   {172, 172},
                                                   {180, 181}})},
        {ClickTypeGroup::SocialAdsAndLegal, expand({{67, 67},
                                                    {75, 75},
                                                    {80, 80},
                                                    {83, 84},
                                                    {91, 91},
                                                    {101, 103},
                                                    {105, 105},
                                                    {107, 107},
                                                    {109, 111},
                                                    {127, 128},
                                                    {131, 132},
                                                    {135, 141},
                                                    {151, 155},
                                                    {157, 157},
                                                    {160, 160},
                                                    {164, 168},
                                                    {183, 183}})},
        {ClickTypeGroup::SoundOnly, expand({{0, 1},
                                            {13, 16},
                                            {39, 40},
                                            {51, 52},
                                            {65, 66},
                                            {70, 70},
                                            {85, 85},
                                            {92, 92},
                                            {104, 104},
                                            {108, 108},
                                            {130, 130},
                                            {133, 133},
                                            {142, 142},
                                            {145, 145},
                                            {158, 159},
                                            {162, 162}})},
    };
    // One counter for each value from 0 to 185.
    std::vector<int> seen(186, 0);
    for (const auto& [group, values] : families)
        for (int v : values) {
            // These stop the test before a value outside the range could index past the counters.
            ASSERT_GE(v, 0);
            ASSERT_LT(v, 186);
            ++seen[static_cast<size_t>(v)];
            EXPECT_EQ(GroupOf(static_cast<ClickType>(v)), group) << "value " << v;
        }
    // 0 means that no family lists the value, 2 or more that it is listed repeatedly.
    for (int v = 0; v < 186; ++v) EXPECT_EQ(seen[static_cast<size_t>(v)], 1) << "value " << v;
    // 108 and 130 are the two values without a name. Comparing the two bools checks both
    // directions: these must be empty and the other 184 must not.
    for (int v = 0; v < 186; ++v)
        EXPECT_EQ(ClickTypeName(static_cast<ClickType>(v)).empty(), v == 108 || v == 130) << "value " << v;
}

TEST(ClickTypes, LapPercentageIsTheTruncatedShareOfTheCurrentLap) {
    // The share is the remainder of the total over the lap, in percent and cut down. 13500 leaves
    // 1500 of 6000, so 25; 12000 leaves nothing, so 0. 5999 is 99.98 and stays 99, 6059 leaves 59
    // and gives 0, 6060 leaves 60 and gives 1. A lap of zero or less gives 0 instead of a
    // division.
    const struct {
        int total, lap, expected;
    } cases[] = {{13500, 6000, 25}, {12000, 6000, 0}, {0, 6000, 0}, {5999, 6000, 99},
                 {6059, 6000, 0},   {6060, 6000, 1},  {300, 0, 0},  {300, -5, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GUIClickEventReceiver::LapPercentage(c.total, c.lap), c.expected)
            << c.total << " of " << c.lap;
}

TEST_F(Dispatcher, TheBlockerRefusesEveryValueWithAToastAndNoSound) {
    // An open popup gives the refused presses something to close: DisablePopup is among the values
    // tried, and would take it down if it got through.
    gui->ShowErrorPopUp();
    gui->EnableBlockerPopup(true);
    EXPECT_TRUE(shown("Blocker"));
    GUIClickEventReceiver& receiver = button(ClickType::NONE);
    // Taken with the blocker already up, so the blocker is part of the expected picture.
    const std::set<std::string> before = shownPanels();
    // One receiver is pressed with each value in turn, the two nameless ones included.
    for (int v = 0; v < 186; ++v) {
        press(receiver, static_cast<ClickType>(v));
        step();
    }
    EXPECT_EQ(sound.taps(), 0);
    // One toast for each of the 186 presses. The ASSERT keeps the loop below from passing on an
    // empty list.
    ASSERT_EQ(toasts().size(), 186u);
    for (const auto& toast : toasts()) {
        EXPECT_EQ(toast.text, "Can't go back");
        EXPECT_EQ(toast.length, platform::ToastLength::Long);
    }
    EXPECT_TRUE(GUIManager::ispopupOn);
    EXPECT_EQ(shownPanels(), before);

    gui->EnableBlockerPopup(false);
    EXPECT_FALSE(shown("Blocker"));
    // The same receiver works as soon as the blocker is gone, so the refusals left nothing behind.
    // The tap count was 0 until now, so 1 is this press alone.
    press(receiver, ClickType::DisablePopup);
    EXPECT_FALSE(shown("Error"));
    EXPECT_FALSE(GUIManager::ispopupOn);
    EXPECT_EQ(sound.taps(), 1);
    EXPECT_EQ(toasts().size(), 186u);
}

TEST_F(Dispatcher, TheUpdateNoticeRefusesOtherButtonsButItsOwnClosePasses) {
    gui->ShowErrorPopUp();
    // Raised directly, on top of the error popup, whose close button is then the one refused.
    gui->updateFirstLaunchPopUp->setActive(true);
    GUIClickEventReceiver& close = button(ClickType::DisablePopup);
    press(close, ClickType::DisablePopup);
    EXPECT_TRUE(shown("Error")) << "refused while the notice is up";
    EXPECT_EQ(toasts().size(), 1u);
    EXPECT_EQ(sound.taps(), 0);

    // Pressed through the engine's own ui on the object in the scene, not through the fixture's
    // helper, so the button must be reachable and carry its own click type.
    ASSERT_EQ(engine::ui::press(at("UpdateNotice/Close")), engine::ui::PressResult::Pressed);
    EXPECT_FALSE(shown("UpdateNotice"));
    EXPECT_EQ(toasts().size(), 1u) << "the notice's own close is not refused";
    EXPECT_EQ(sound.taps(), 1);

    // The button refused above now closes its popup, so the notice alone was in the way.
    press(close, ClickType::DisablePopup);
    EXPECT_FALSE(shown("Error"));
}

TEST_F(Dispatcher, AValueWithoutItsCommandOnlyPlaysTheButtonSound) {
    engine::LogCapture logs;
    GUIClickEventReceiver& receiver = button(ClickType::NONE);
    const std::set<std::string> before = shownPanels();
    // laterCommand marks a value that has a command to come and logs a line saying so. The others,
    // 108 without a name among them, play the sound and log no such line.
    const struct {
        ClickType type;
        bool laterCommand;
    } cases[] = {{ClickType::NONE, false},
                 {ClickType::StorePurchase, false},
                 {static_cast<ClickType>(108), false},
                 {ClickType::OnClickLeftArrow, true}};
    for (const auto& c : cases) {
        // Taps and log lines add up over presses, so both start from nothing for each case.
        sound.quiet();
        logs.clear();
        press(receiver, c.type);
        EXPECT_EQ(sound.taps(), 1) << static_cast<int>(c.type);
        // Compared for equality, so a missing line for OnClickLeftArrow fails, and so does an
        // unwanted one for the rest.
        EXPECT_EQ(logs.contains("comes with its screens"), c.laterCommand) << static_cast<int>(c.type);
        // The sound must be the whole effect: no panel opens or closes, and the state and popup
        // flag below stay put.
        EXPECT_EQ(shownPanels(), before) << static_cast<int>(c.type);
        EXPECT_EQ(gui->guiState, GUIState::MainMenu);
        EXPECT_FALSE(GUIManager::ispopupOn);
    }
}

TEST_F(Dispatcher, EachPressWorksOutTheLapPercentageFromDistanceAndScore) {
    GUIClickEventReceiver& receiver = button(ClickType::NONE);
    // Distance covered and current score are added: 12000 + 1500 is 13500, which is 1500 into a
    // lap of 6000, or 25 percent.
    data->UpdateTotalDistanceCovered(12000);
    data->score = 1500;
    press(receiver, ClickType::NONE);
    EXPECT_EQ(receiver.lapPercentage, "25");
    // Now 12000 + 6000 is 18000, exactly three laps, so the share falls back to 0. The old "25"
    // must be replaced, which shows that the value is worked out at each press, even for NONE, and
    // kept as text.
    data->score = 6000;
    press(receiver, ClickType::NONE);
    EXPECT_EQ(receiver.lapPercentage, "0");
}

} // namespace
