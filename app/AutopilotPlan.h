#pragma once
// What the autopilot sees of the track ahead and the one move it makes from it, apart from the world
// so that a small fixture can check its choices, and the text picture of the lanes drawn from it.
#include <string>
#include <vector>

namespace autopilot {

// Wall: only a lane change passes it. Low: jump over. High: slide under. LowOrHigh: either.
// A pit is jumped. The rest are collected.
enum class Kind { Wall, Low, High, LowOrHigh, Pit, Coin, PowerUp, Pickup };
bool IsDanger(Kind kind);

// A thing on the track in the hero's frame: its lane (-1, 0, 1) and the stretch ahead of the hero it
// covers, in metres (negative is behind him).
struct Thing {
    Kind kind = Kind::Wall;
    int lane = 0;
    float nearZ = 0;
    float farZ = 0;
    // The same object from frame to frame, for the misses; compared only.
    const void* id = nullptr;
    // A miss drawn for this obstacle: the autopilot plays as if it had not seen it.
    bool overlooked = false;
};

struct Hero {
    int lane = 0;
    // Metres per second.
    float speed = 0;
    bool inAir = false;
    bool sliding = false;
};

enum class Move { None, Left, Right, Jump, Slide };
const char* toString(Move move);

struct Timing {
    // Seconds of track weighed when choosing a lane.
    float lookAhead = 1.5f;
    // Seconds before an obstacle's near edge that a jump or a slide starts, plus a margin in metres.
    float jumpLead = 0.3f;
    float slideLead = 0.2f;
    float leadMargin = 1.5f;
    // Least distance looked ahead, whatever the speed.
    float minReach = 12;
};

Move Choose(const Hero& hero, const std::vector<Thing>& things, const Timing& timing = {});

// The three lanes ahead as rows of text, the farthest at the top and the hero's row at the bottom.
std::string DrawLanes(const Hero& hero, const std::vector<Thing>& things, int rows = 10, float rowMetres = 5);
// One line naming the marks DrawLanes uses.
std::string Legend();

} // namespace autopilot
