// The autopilot's choice of move from a few things on the track ahead, and its picture of the lanes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AutopilotPlan.h"

using autopilot::Choose;
using autopilot::Hero;
using autopilot::Kind;
using autopilot::Move;
using autopilot::Thing;

namespace {

// Sets just the lane and speed and leaves the other fields at Hero's defaults, so a row about
// sliding or being in the air has to set that flag itself. Lanes run from -1 on the left through 0
// to 1 on the right.
Hero runner(int lane, float speed = 20) {
    Hero hero;
    hero.lane = lane;
    hero.speed = speed;
    return hero;
}

// The length reaches away from the hero: a pit at 6 with length 4 covers 6 to 10. A negative nearZ
// starts behind the hero, so a wall at -2 with length 8 stands beside him up to 6, while one at
// -10 with length 5 ends at -5, already passed.
Thing thing(Kind kind, int lane, float nearZ, float length = 1) {
    return Thing{kind, lane, nearZ, nearZ + length};
}

// One row of the table; the text in what is printed when its expectation fails, so it should say
// what the situation is.
struct Case {
    const char* what;
    Hero hero;
    std::vector<Thing> things;
    Move expected;
};

} // namespace

// Many rows come in pairs that differ in one fact, so a changed threshold shows on one side. Low
// obstacles across all lanes give Jump at 6 but None at 20, both at speed 20.
TEST(AutopilotPlan, ChoosesTheMoveThatPassesWhatIsAhead) {
    const std::vector<Case> cases = {
        {"an empty track", runner(0), {}, Move::None},
        {"a wall far ahead waits", runner(0), {thing(Kind::Wall, 0, 60)}, Move::None},
        {"a wall ahead, the left lane shut, goes right",
         runner(0),
         {thing(Kind::Wall, 0, 15), thing(Kind::Wall, -1, 14)},
         Move::Right},
        {"a wall ahead, the right lane shut, goes left",
         runner(0),
         {thing(Kind::Wall, 0, 15), thing(Kind::Wall, 1, 14)},
         Move::Left},
        {"from the left lane only right is a lane", runner(-1), {thing(Kind::Wall, -1, 10)}, Move::Right},
        {"from the right lane only left is a lane", runner(1), {thing(Kind::Wall, 1, 10)}, Move::Left},
        {"a wall across two lanes is passed by the lane two steps away",
         runner(-1),
         {thing(Kind::Wall, -1, 20), thing(Kind::Wall, 0, 20)},
         Move::Right},
        {"and not when that lane is shut too",
         runner(-1),
         {thing(Kind::Wall, -1, 20), thing(Kind::Wall, 0, 20), thing(Kind::Wall, 1, 20)},
         Move::None},
        {"a low obstacle across every lane is jumped once close",
         runner(0),
         {thing(Kind::Low, -1, 6), thing(Kind::Low, 0, 6), thing(Kind::Low, 1, 6)},
         Move::Jump},
        {"a low obstacle across every lane is not jumped too early",
         runner(0),
         {thing(Kind::Low, -1, 20), thing(Kind::Low, 0, 20), thing(Kind::Low, 1, 20)},
         Move::None},
        {"a high obstacle across every lane is slid under once close",
         runner(0),
         {thing(Kind::High, -1, 5), thing(Kind::High, 0, 5), thing(Kind::High, 1, 5)},
         Move::Slide},
        {"no second slide while sliding",
         [] {
             // The things equal those of the slide row above, so this flag alone turns the
             // expected Slide into None.
             Hero h = runner(0);
             h.sliding = true;
             return h;
         }(),
         {thing(Kind::High, -1, 5), thing(Kind::High, 0, 5), thing(Kind::High, 1, 5)},
         Move::None},
        {"a pit is jumped", runner(1), {thing(Kind::Pit, 0, 6, 4)}, Move::Jump},
        {"nothing is done in the air",
         [] {
             // Both side lanes are free here and the wall is only 5 away, so being in the air is
             // what must hold the move back.
             Hero h = runner(0);
             h.inAir = true;
             return h;
         }(),
         {thing(Kind::Wall, 0, 5)},
         Move::None},
        {"no lane change into an obstacle beside the hero",
         runner(0),
         {thing(Kind::Wall, 0, 12), thing(Kind::Wall, -1, -2, 8), thing(Kind::Wall, 1, -2, 8)},
         Move::None},
        {"an overlooked wall is not dodged",
         runner(0),
         {Thing{Kind::Wall, 0, 8, 9, nullptr, true}},
         Move::None},
        {"coins in a free lane beside draw the hero", runner(0), {thing(Kind::Coin, 1, 10)}, Move::Right},
        {"coins behind a wall do not",
         runner(0),
         {thing(Kind::Coin, 1, 10), thing(Kind::Wall, 1, 20)},
         Move::None},
        {"a passed wall no longer counts", runner(0), {thing(Kind::Wall, 0, -10, 5)}, Move::None},
    };
    // Moves are compared by their names, so a failure prints words, not enum numbers.
    for (const Case& c : cases)
        EXPECT_EQ(autopilot::toString(Choose(c.hero, c.things)), std::string(autopilot::toString(c.expected)))
            << c.what;
}

TEST(AutopilotPlan, ALongTrainIsLeftRatherThanJumpedWhenALaneIsFree) {
    // Jumping a low barrier that a free lane passes is allowed, but a train is only passed sideways,
    // and the side with the nearer obstacle is not chosen.
    const std::vector<Thing> things = {thing(Kind::Wall, 0, 10, 40), thing(Kind::Low, -1, 30),
                                       thing(Kind::Wall, 1, 18, 20)};
    // The train fills the hero's lane from 10 to 50. The right lane is blocked from 18, the left
    // one only from 30 and by something that can be jumped, so Left gives 12 more units of track.
    EXPECT_EQ(Choose(runner(0), things), Move::Left);
}

TEST(AutopilotPlan, DrawsTheLanesAheadWithTheHeroAtTheBottom) {
    const std::vector<Thing> things = {thing(Kind::Wall, -1, 10, 6), thing(Kind::Coin, 1, 5),
                                       thing(Kind::Coin, 0, 10), thing(Kind::Low, 0, 10),
                                       thing(Kind::Pit, 0, 20, 1)};
    // Rows are 5 m deep with the farthest on top. The wall from 10 to 16 reaches into the 15 m row
    // and so is drawn twice. The coin and the low obstacle share a cell at 10 m, where the
    // obstacle's sign wins, and the pit given in lane 0 is drawn across all three lanes.
    const std::string picture = autopilot::DrawLanes(runner(1), things, 5, 5);
    EXPECT_EQ(picture, "  20m | _  _  _ |\n"
                       "  15m | #  .  . |\n"
                       "  10m | #  n  . |\n"
                       "   5m | .  .  o |\n"
                       "   0m | .  .  H |\n");
}
