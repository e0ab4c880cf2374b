#include "AutopilotPlan.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace autopilot {
namespace {

constexpr float Far = std::numeric_limits<float>::infinity();
// A thing still this far behind the hero's centre touches him.
constexpr float HeroDepth = 1;

bool jumpable(Kind k) {
    return k == Kind::Low || k == Kind::LowOrHigh || k == Kind::Pit;
}
bool slidable(Kind k) {
    return k == Kind::High || k == Kind::LowOrHigh;
}
bool inLane(const Thing& t, int lane) {
    return t.lane == lane || t.kind == Kind::Pit;
}

// The nearest danger seen in the lane that the hero has not passed yet.
const Thing* firstDanger(const std::vector<Thing>& things, int lane) {
    const Thing* best = nullptr;
    for (const Thing& t : things)
        if (IsDanger(t.kind) && !t.overlooked && inLane(t, lane) && t.farZ > -HeroDepth &&
            (!best || t.nearZ < best->nearZ))
            best = &t;
    return best;
}

// How far the lane is free of dangers the hero cannot pass without leaving it; a danger he can jump
// or slide counts less than a wall by the distance he needs to act on it.
float clearance(const std::vector<Thing>& things, int lane) {
    const Thing* d = firstDanger(things, lane);
    return d ? d->nearZ : Far;
}

bool coinsAhead(const std::vector<Thing>& things, int lane, float reach) {
    for (const Thing& t : things)
        if (!IsDanger(t.kind) && t.lane == lane && t.nearZ > 0 && t.nearZ < reach) return true;
    return false;
}

Move toward(int from, int to) {
    return to < from ? Move::Left : Move::Right;
}

} // namespace

bool IsDanger(Kind kind) {
    return kind == Kind::Wall || kind == Kind::Low || kind == Kind::High || kind == Kind::LowOrHigh ||
           kind == Kind::Pit;
}

const char* toString(Move move) {
    switch (move) {
    case Move::None:
        return "none";
    case Move::Left:
        return "left";
    case Move::Right:
        return "right";
    case Move::Jump:
        return "jump";
    case Move::Slide:
        return "slide";
    }
    return "?";
}

Move Choose(const Hero& hero, const std::vector<Thing>& things, const Timing& timing) {
    // In the air nothing the hero does helps; he lands where the jump takes him.
    if (hero.inAir) return Move::None;
    const float reach = std::max(timing.minReach, hero.speed * timing.lookAhead);
    // A side lane is entered only when nothing stands beside the hero there now.
    const float besideZ = hero.speed * 0.25f + HeroDepth;
    auto enterable = [&](int lane) {
        if (lane < -1 || lane > 1) return false;
        for (const Thing& t : things)
            if (IsDanger(t.kind) && !t.overlooked && inLane(t, lane) && t.farZ > -HeroDepth &&
                t.nearZ < besideZ)
                return false;
        return true;
    };

    const Thing* d = firstDanger(things, hero.lane);
    if (!d || d->nearZ > reach) {
        // Nothing to dodge: drift toward coins in a free lane next to this one.
        if (coinsAhead(things, hero.lane, reach)) return Move::None;
        for (int side : {hero.lane - 1, hero.lane + 1})
            if (enterable(side) && clearance(things, side) > reach && coinsAhead(things, side, reach))
                return toward(hero.lane, side);
        return Move::None;
    }

    // A side lane that stays free for longer than this one is the safest way past anything.
    int bestLane = hero.lane;
    float bestClear = d->nearZ;
    for (int side : {hero.lane - 1, hero.lane + 1}) {
        if (!enterable(side)) continue;
        const float c = clearance(things, side);
        if (c > bestClear + 2 && (c > d->farZ || (!jumpable(d->kind) && !slidable(d->kind)))) {
            bestLane = side;
            bestClear = c;
        }
    }
    if (bestLane != hero.lane) return toward(hero.lane, bestLane);

    if (jumpable(d->kind) && d->nearZ <= hero.speed * timing.jumpLead + timing.leadMargin) return Move::Jump;
    if (slidable(d->kind) && !hero.sliding && d->nearZ <= hero.speed * timing.slideLead + timing.leadMargin)
        return Move::Slide;
    // A wall with both sides shut: one step toward the lane that opens first, when it can be entered.
    if (!jumpable(d->kind) && !slidable(d->kind)) {
        for (int side : {hero.lane - 1, hero.lane + 1})
            if (enterable(side) && clearance(things, side) > d->nearZ) return toward(hero.lane, side);
        // The wall spans this lane and the next: the open lane beyond is two steps away.
        for (int beyond : {hero.lane - 2, hero.lane + 2}) {
            const int next = (hero.lane + beyond) / 2;
            if (beyond >= -1 && beyond <= 1 && enterable(next) && clearance(things, beyond) > d->nearZ)
                return toward(hero.lane, next);
        }
    }
    return Move::None;
}

namespace {
char mark(Kind k) {
    switch (k) {
    case Kind::Wall:
        return '#';
    case Kind::Low:
        return 'n';
    case Kind::High:
        return 'u';
    case Kind::LowOrHigh:
        return 'x';
    case Kind::Pit:
        return '_';
    case Kind::Coin:
        return 'o';
    case Kind::PowerUp:
        return 'P';
    case Kind::Pickup:
        return '*';
    }
    return '?';
}
// Which of two marks a cell shows: dangers before pickups before coins.
int weight(Kind k) {
    return IsDanger(k) ? 3 : k == Kind::Coin ? 1 : 2;
}
} // namespace

std::string Legend() {
    return "# wall  n jump  u slide  x jump or slide  _ pit  o coin  P power-up  * pickup  H hero";
}

std::string DrawLanes(const Hero& hero, const std::vector<Thing>& things, int rows, float rowMetres) {
    std::vector<std::string> cells(static_cast<size_t>(rows), std::string(3, '.'));
    std::vector<std::vector<int>> weights(static_cast<size_t>(rows), std::vector<int>(3, 0));
    for (const Thing& t : things) {
        for (int lane = -1; lane <= 1; ++lane) {
            if (t.lane != lane && t.kind != Kind::Pit) continue;
            // Every row the thing covers, the hero's row being the stretch around him.
            for (int r = 0; r < rows; ++r) {
                const float rowNear = (static_cast<float>(r) - 0.5f) * rowMetres;
                const float rowFar = rowNear + rowMetres;
                if (t.farZ < rowNear || t.nearZ >= rowFar) continue;
                const size_t row = static_cast<size_t>(r), col = static_cast<size_t>(lane + 1);
                if (weight(t.kind) > weights[row][col]) {
                    weights[row][col] = weight(t.kind);
                    cells[row][col] = mark(t.kind);
                }
            }
        }
    }
    if (hero.lane >= -1 && hero.lane <= 1) cells[0][static_cast<size_t>(hero.lane + 1)] = 'H';
    std::string out;
    for (int r = rows - 1; r >= 0; --r) {
        char head[16];
        std::snprintf(head, sizeof head, "%4.0fm |", static_cast<double>(static_cast<float>(r) * rowMetres));
        out += head;
        for (char c : cells[static_cast<size_t>(r)]) (out += ' ') += c, out += ' ';
        out += "|\n";
    }
    return out;
}

} // namespace autopilot
