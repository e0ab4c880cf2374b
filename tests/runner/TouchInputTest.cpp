// Touches into the hero's commands: the shipped hero on the shipped track, fed scripted touches
// through the engine's input, on screens of two sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "HeroTestSupport.h"
#include "engine/Input.h"
#include "engine/render/GraphicsSettings.h"
#include "engine/ui/Button.h"
#include "runner/Player/ControlTemplates.h"
#include "runner/Player/InputController.h"
#include "runner/Player/SwipeControl.h"
#include "runner/Player/WeaponHandler.h"

using engine::TouchPhase;
using engine::Vector2;

namespace {

// Plays scripted finger movements frame by frame and reads from the hero's state which command
// came out. The fixture's Launch builds hero, controls and touch source for one screen size; a
// test then calls Ready to put the hero in a known state, Play to feed the touches, and Done or
// Thrown to see the outcome. Ready must come before a swipe that is judged by itself, because Done
// compares with the turn time noted there and lane changes stay in force. The last test works
// without the hero, on a button in a runtime of its own.
enum class Command { None, Jump, Slide, Left, Right, TurnLeft, TurnRight };

// Lets the checks compare words, so a failure prints "jump" instead of an enum number.
const char* name(Command c) {
    switch (c) {
    case Command::None:
        return "nothing";
    case Command::Jump:
        return "jump";
    case Command::Slide:
        return "slide";
    case Command::Left:
        return "left";
    case Command::Right:
        return "right";
    case Command::TurnLeft:
        return "turn left";
    case Command::TurnRight:
        return "turn right";
    }
    return "?";
}

// One finger's frames: the phase and where the finger is, relative to where it began.
struct Step {
    TouchPhase phase;
    Vector2 offset;
};

class TouchInputTest : public ::testing::Test {
protected:
    void SetUp() override { Launch(1080, 1920); }

    void Launch(int width, int height) {
        // The old hero goes before a new one is made, so two games never stand side by side when a
        // test launches again.
        h.reset();
        h = herotest::Hero::Shipped();
        // Set before the control scene is built, because the input works out its swipe distances
        // from the screen when it wakes.
        engine::Screen::setResolution(width, height, true);
        ControlTemplates::BuildScene(h->game);
        h->startRun();
        source = std::make_shared<engine::ScriptedTouchSource>();
        h->rt->input().setSource(source);
        h->frames(1);
        // Plain pointers to objects owned elsewhere. Each Launch fetches them again, as those of
        // the previous game are gone.
        input = InputController::instance.get();
        weapons = WeaponHandler::instance.get();
        ASSERT_NE(input, nullptr);
        ASSERT_NE(weapons, nullptr);
        input->startGame();
        // Past the hero's guard against turning twice at once.
        h->frames(40);
    }

    // The hero back in the centre lane on the ground, ready for a command.
    void Ready() {
        h->hero->reset();
        h->hero->startGame();
        // The road stands still, so every swipe meets the same straight road and no junction.
        h->hero->slowDownSpeed = 0;
        h->hero->slowDownWorld = true;
        h->frames(40);
        // Noted after the hero has settled, so Done reports a turn only if it was asked for after
        // this point.
        turnAsked = h->hero->turnRequestTime;
    }

    // Queues one touch frame per step, all with finger 0, and runs two frames more than there are
    // steps so that the last touch can take effect.
    void Play(const std::vector<Step>& steps, Vector2 from = {540, 900}) {
        for (const Step& s : steps) source->queue({{engine::Touch{0, s.phase, from + s.offset, {}}}, {}});
        h->frames(static_cast<int>(steps.size()) + 2);
    }

    // Returns the first match only, so the order counts. A turn is told by a changed request time,
    // since the direction flag alone does not show when it was set. A hero that both jumped and
    // slid would be reported as jumping.
    Command Done() const {
        const PlayerController& hero = *h->hero;
        if (hero.turnRequestTime != turnAsked)
            return hero.turnRightRequest ? Command::TurnRight : Command::TurnLeft;
        if (hero.isJumping || hero.inAir()) return Command::Jump;
        if (hero.isSliding) return Command::Slide;
        if (hero.currentSlotPosition == SlotPosition::Left) return Command::Left;
        if (hero.currentSlotPosition == SlotPosition::Right) return Command::Right;
        return Command::None;
    }

    // Counts the weapons in flight now, not the throws made: a weapon thrown again while in the
    // air counts once, and one that has come back not at all.
    int Thrown() const {
        int active = 0;
        for (const auto& t : weapons->_PoolObjects)
            if (t && t->WeaponState() == ThrowableObject::eWeaponState::Active) ++active;
        return active;
    }

    std::unique_ptr<herotest::Hero> h;
    std::shared_ptr<engine::ScriptedTouchSource> source;
    InputController* input = nullptr;
    WeaponHandler* weapons = nullptr;
    float turnAsked = 0;
};

std::vector<Step> swipe(Vector2 d) {
    return {{TouchPhase::Began, {}},
            {TouchPhase::Moved, d * 0.5f},
            {TouchPhase::Moved, d},
            {TouchPhase::Ended, d}};
}

// Measured from straight right, turning upward. At 45.9 degrees and length 60 it gives about
// (41.8, 43.1), so a swipe slightly taller than wide still has to count as sideways.
Vector2 atAngle(float degrees, float length) {
    const float r = degrees * std::numbers::pi_v<float> / 180;
    return {std::cos(r) * length, std::sin(r) * length};
}

} // namespace

// The rows fit 2.3% of the width and 1.2% of the height, with floors of 10 and 9. For 1080 x 1920
// that is 24.84 and 23.04; for 400 x 700 it would be 9.2 and 8.4, so the floors apply.
TEST(TouchInputThresholds, FollowTheScreenSize) {
    const struct {
        int width, height;
        float x, y;
    } table[] = {
        {1080, 1920, 24.84f, 23.04f}, {400, 700, 10, 9}, {720, 1280, 16.56f, 15.36f}, {200, 300, 10, 9}};
    for (const auto& row : table) {
        const Vector2 d = InputController::SwipeDistanceFor(row.width, row.height);
        EXPECT_NEAR(d.x, row.x, 1e-4) << row.width << " x " << row.height;
        EXPECT_NEAR(d.y, row.y, 1e-4) << row.width << " x " << row.height;
    }
}

TEST_F(TouchInputTest, TheInputReadsItsThresholdsFromTheScreenWhenItWakes) {
    EXPECT_NEAR(input->swipeDistance.x, 24.84f, 1e-4);
    EXPECT_NEAR(input->swipeDistance.y, 23.04f, 1e-4);
    EXPECT_TRUE(input->swipeToChangeSlots) << "the shipped setting";
    // Launch replaces the input, so the values below come from a new controller that woke on the
    // small screen.
    Launch(400, 700);
    EXPECT_NEAR(input->swipeDistance.x, 10, 1e-4);
    EXPECT_NEAR(input->swipeDistance.y, 9, 1e-4);
}

TEST_F(TouchInputTest, SwipesGiveOneCommandByDirectionAndLength) {
    const struct {
        const char* what;
        Vector2 d;            // screen y grows upward
        Command large, small; // on 1080 x 1920, on 400 x 700
    } table[] = {
        {"up", {0, 60}, Command::Jump, Command::Jump},
        {"down", {0, -60}, Command::Slide, Command::Slide},
        {"left", {-60, 0}, Command::Left, Command::Left},
        {"right", {60, 0}, Command::Right, Command::Right},
        {"short up", {0, 15}, Command::None, Command::Jump},
        {"short right", {18, 0}, Command::None, Command::Right},
        {"45.9 degrees counts as sideways", atAngle(45.9f, 60), Command::Right, Command::Right},
        {"46.5 degrees is upward", atAngle(46.5f, 60), Command::Jump, Command::Jump},
        {"steep up-left", {-20, 60}, Command::Jump, Command::Jump},
        {"flat down-right", {60, -20}, Command::Right, Command::Right},
    };
    for (const bool small : {false, true}) {
        // The large screen comes first because SetUp has already launched it; only the second
        // round needs a new launch.
        if (small) Launch(400, 700);
        for (const auto& row : table) {
            Ready();
            Play(swipe(row.d));
            const Command expected = small ? row.small : row.large;
            EXPECT_STREQ(name(Done()), name(expected))
                << row.what << (small ? " on 400 x 700" : " on 1080 x 1920");
            // This also covers the short swipes that give no command on the large screen: 15 or 18
            // of travel is too little for a swipe but too much for a tap.
            EXPECT_EQ(Thrown(), 0) << row.what;
        }
    }
}

TEST_F(TouchInputTest, SidewaysSwipesTurnWhenLanesAreOff) {
    input->swipeToChangeSlots = false;
    for (const auto& [d, expected] :
         {std::pair{Vector2{60, 0}, Command::TurnRight}, {Vector2{-60, 0}, Command::TurnLeft}}) {
        Ready();
        Play(swipe(d));
        EXPECT_STREQ(name(Done()), name(expected));
        // A turn must not shift the lane as well. Done would not show that, since it reports the
        // turn first.
        EXPECT_EQ(h->hero->currentSlotPosition, SlotPosition::Center);
    }
}

TEST_F(TouchInputTest, OneTouchGivesAtMostOneCommand) {
    // Up and then, without lifting, down: only the jump.
    Ready();
    // The second move travels 120 downward, far more than a slide needs, but the touch has already
    // spent its command on the jump.
    Play({{TouchPhase::Began, {}},
          {TouchPhase::Moved, {0, 60}},
          {TouchPhase::Moved, {0, -60}},
          {TouchPhase::Ended, {0, -60}}});
    EXPECT_STREQ(name(Done()), name(Command::Jump));
    // Asked separately because Done stops at the jump and would not mention a slide.
    EXPECT_FALSE(h->hero->isSliding);

    // Right and on to the right again: one lane, even after the finger rests.
    Ready();
    Play({{TouchPhase::Began, {}},
          {TouchPhase::Moved, {60, 0}},
          {TouchPhase::Stationary, {60, 0}},
          {TouchPhase::Moved, {140, 0}},
          {TouchPhase::Ended, {140, 0}}});
    EXPECT_EQ(h->hero->currentSlotPosition, SlotPosition::Right);
}

TEST_F(TouchInputTest, TwoFingersGiveNoCommand) {
    Ready();
    for (const auto& phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}) {
        // The first finger moves 80 up, which alone would be a jump, while the second stays where
        // it is.
        const float travel = phase == TouchPhase::Began ? 0 : 80;
        source->queue(
            {{engine::Touch{0, phase, {540, 900 + travel}, {}}, engine::Touch{1, phase, {200, 900}, {}}},
             {}});
    }
    h->frames(5);
    EXPECT_STREQ(name(Done()), name(Command::None));
    EXPECT_EQ(Thrown(), 0);
}

TEST_F(TouchInputTest, ATapThrowsTheHeldWeaponInTurn) {
    ASSERT_EQ(weapons->_PoolObjects.size(), 3u) << "the shipped pool";
    Ready();
    const std::vector<Step> tap{{TouchPhase::Began, {}}, {TouchPhase::Ended, {3, 4}}};
    std::vector<ThrowableObject*> order;
    for (int i = 0; i < 4; ++i) {
        // Read before the tap, because the index tells which weapon goes next and a throw moves it
        // on.
        const int next = weapons->m_currentweaponIndex;
        order.push_back(weapons->_PoolObjects[static_cast<size_t>(next)].get());
        Play(tap);
    }
    EXPECT_EQ(order[0], weapons->_PoolObjects[0].get());
    EXPECT_EQ(order[1], weapons->_PoolObjects[1].get());
    EXPECT_EQ(order[2], weapons->_PoolObjects[2].get());
    EXPECT_EQ(order[3], weapons->_PoolObjects[0].get()) << "the pool is taken round in turn";
    // Four throws but three in flight: the fourth took the first weapon again before its flight
    // was over.
    EXPECT_EQ(Thrown(), 3);
    EXPECT_STREQ(name(Done()), name(Command::None)) << "a tap moves nobody";

    // A throw flies ahead of the hero at its height and comes back after 2 s of game time.
    ThrowableObject& last = *weapons->_PoolObjects[0].get();
    EXPECT_NEAR(last.transform().localPosition().y, last.WeaponHeight, 0.3f);
    const float z = last.transform().position().z;
    h->frames(6);
    EXPECT_GT(last.transform().position().z, z + last.thrust * 0.05f);
    // Long enough, with the frames before it, to outlast the flight, after which the weapon's
    // object is switched off.
    h->frames(130);
    EXPECT_EQ(Thrown(), 0);
    EXPECT_FALSE(last.gameObject().activeSelf());

    // Without the run flow controller's weapon object a tap throws nothing.
    h->game->WeaponObject.reset();
    Play(tap);
    EXPECT_EQ(Thrown(), 0);
}

// On a small screen a swipe up shorter than the tap distance already jumped: its release must not
// throw as well. Nor does the release of a sideways swipe, even after the finger rested.
TEST_F(TouchInputTest, ATouchThatGaveACommandIsNeverATap) {
    Launch(400, 700);
    Ready();
    // A rise of 9.5 is just over the small screen's 9, so it jumps although the finger hardly
    // moved.
    Play({{TouchPhase::Began, {}}, {TouchPhase::Moved, {0, 9.5f}}, {TouchPhase::Ended, {0, 9.5f}}});
    EXPECT_STREQ(name(Done()), name(Command::Jump));
    EXPECT_EQ(Thrown(), 0);

    Ready();
    // The finger passes 10 at 11, then returns to 3 from its start. Judged by its end position
    // alone, the release would look like a tap.
    Play({{TouchPhase::Began, {}},
          {TouchPhase::Moved, {11, 0}},
          {TouchPhase::Stationary, {11, 0}},
          {TouchPhase::Moved, {3, 0}},
          {TouchPhase::Ended, {3, 0}}});
    EXPECT_STREQ(name(Done()), name(Command::Right));
    EXPECT_EQ(Thrown(), 0);

    // A touch that gave nothing still is one.
    Ready();
    // A movement of 5 stays under both swipe distances, so the touch is still free to throw when
    // it lifts.
    Play({{TouchPhase::Began, {}}, {TouchPhase::Moved, {0, 5}}, {TouchPhase::Ended, {0, 5}}});
    EXPECT_EQ(Thrown(), 1);
}

TEST_F(TouchInputTest, NoCommandsAfterACrashOrOutsideARun) {
    Ready();
    h->game->bDisableControlsAfterCollision = true;
    Play(swipe({0, 60}));
    EXPECT_STREQ(name(Done()), name(Command::None));
    // Each condition is put back before the next is tried, so every swipe is blocked by one cause
    // alone. The last one has the game active again and rests on the input's own switch.
    h->game->bDisableControlsAfterCollision = false;
    h->game->gameActive = false;
    Play(swipe({60, 0}));
    EXPECT_STREQ(name(Done()), name(Command::None));
    h->game->gameActive = true;
    input->gameOver();
    Play(swipe({60, 0}));
    EXPECT_STREQ(name(Done()), name(Command::None)) << "the run's end switches the input off";
}

TEST_F(TouchInputTest, TiltSteersOneLaneTowardIt) {
    const struct {
        SlotPosition from;
        float tilt;
        SlotPosition to;
    } table[] = {
        {SlotPosition::Center, 0.3f, SlotPosition::Right},  {SlotPosition::Center, -0.3f, SlotPosition::Left},
        {SlotPosition::Center, 0.2f, SlotPosition::Center}, {SlotPosition::Left, -0.1f, SlotPosition::Center},
        {SlotPosition::Left, -0.2f, SlotPosition::Left},    {SlotPosition::Right, 0.1f, SlotPosition::Center},
        {SlotPosition::Right, 0.2f, SlotPosition::Right}};
    for (const auto& row : table) {
        Ready();
        if (row.from != SlotPosition::Center) h->hero->changeSlots(row.from, false);
        h->frames(2);
        // The starting lane must be reached first, or a row expecting no change could pass for the
        // wrong reason.
        ASSERT_EQ(h->hero->currentSlotPosition, row.from);
        input->checkSlotPosition(row.tilt);
        EXPECT_EQ(h->hero->currentSlotPosition, row.to)
            << "from " << static_cast<int>(row.from) << " at tilt " << row.tilt;
    }
}

TEST(SwipeControl, AQuickLongSwipeClicksItsButton) {
    engine::Runtime rt;
    ControlTemplates::DefineKinds();
    auto source = std::make_shared<engine::ScriptedTouchSource>();
    rt.input().setSource(source);
    engine::GameObject& button = engine::GameObject::create("Play");
    int clicks = 0;
    button.addComponent<engine::ui::Button>().setHandler("play", [&clicks] { ++clicks; });
    button.addComponent<SwipeControl>();
    // One step before any touch, so the button and its swipe control are running when the first
    // row begins.
    rt.step(0.1);

    const struct {
        const char* what;
        float length;
        int frames; // of 0.1 s between the touch and its end
        bool clicks;
    } table[] = {{"quick and long", 80, 2, true}, {"too short", 40, 2, false}, {"too slow", 80, 6, false}};
    for (const auto& row : table) {
        clicks = 0;
        source->queue({{engine::Touch{0, TouchPhase::Began, {100, 100}, {}}}, {}});
        // The end follows the start by the row's number of frames: 2 frames make 0.2 s and 6 make
        // 0.6 s, which is too slow.
        source->idle(row.frames - 1);
        source->queue({{engine::Touch{0, TouchPhase::Ended, {100 + row.length, 100}, {}}}, {}});
        // The queue holds one entry more than the row's frames, and the further step leaves time
        // for the click to arrive.
        for (int i = 0; i < row.frames + 2; ++i) rt.step(0.1);
        EXPECT_EQ(clicks, row.clicks ? 1 : 0) << row.what;
    }
}
