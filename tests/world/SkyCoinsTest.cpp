// The sky-coin trail: how many groups, which lanes, and its life from laying to the pools again.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "TrackSupport.h"
#include "world/InfiniteObjects/CoinObject.h"
#include "world/Props/FlyCoinsManager.h"
#include "world/Props/SkyCoinScroller.h"

namespace {

using namespace worldtest;

// The small catalogue with five coin groups (the trail uses 0, 3 and 4) and the trail's manager.
json skyCatalogue() {
    // Starts from the shared catalogue and replaces its coin list, so the order of the names below
    // fixes each group's prototype index: the first is 0, the last 4.
    json c = smallCatalogue();
    c["templates"]["Coin"] = json::array();
    for (const char* name : {"CoinGroupFull_Straight", "CoinGroupFull_B", "CoinGroupFull_C",
                             "CoinGroupFull_Left", "CoinGroupFull_Right"})
        c["templates"]["Coin"].push_back(coinGroup(name));
    // Track::Fixture adds its default scene objects only when this key is missing, so the list
    // must bring SectionSelection and the generator itself, besides the trail's manager and its
    // holder, which starts inactive.
    c["sceneObjects"] = json::array(
        {{{"name", "SectionSelection"}, {"components", json::array({{{"kind", "SectionSelection"}}})}},
         generatorObject(),
         {{"name", "FlyCoinsManager"},
          {"components",
           json::array(
               {{{"kind", "FlyCoinsManager"}, {"spawnHeight", 22.5}, {"skyCoinsParent", "SkyCoins"}}})},
          {"children", json::array({{{"name", "SkyCoins"},
                                     {"active", false},
                                     {"components", json::array({{{"kind", "SkyCoinScroller"}}})}}})}}});
    return c;
}

// The track comes back already begun: its first frame has run and the run has started, so a test
// can lay a trail at once. The seed makes the lane choices repeatable.
std::unique_ptr<Track> skyTrack(uint64_t seed = 1) {
    return Track::Fixture(fixtureLevel(), seed, {}, skyCatalogue());
}

// A copy of a group's index and world position, so a test can still compare against it after the
// live group has moved or gone back to its pool.
struct Group {
    int prototype;
    float x, y, z;
};

// Reads the trail in laying order. Dead handles are skipped, so a result as long as skyCoins shows
// that every handle was live.
std::vector<Group> trail(const FlyCoinsManager& m) {
    std::vector<Group> out;
    for (const auto& h : m.skyCoins) {
        const CollidableObject* g = h.get();
        if (!g) continue;
        const engine::Vector3 p = g->transform().position();
        out.push_back({g->getLocalIndex(), p.x, p.y, p.z});
    }
    return out;
}

// Turns a world x into a lane number using the fixture's slotDistance of 2.5: -2.5 gives -1, 0
// gives 0, 2.5 gives 1. Rounding absorbs small float errors.
int lane(float x) {
    return static_cast<int>(std::lround(x / 2.5f));
}

// The flag is set before the event fires, so a listener that reads the flag already sees the new
// state.
void pause(Track& t, bool paused) {
    t.game->_gamePaused = paused;
    t.game->onPauseGame.Invoke(paused);
}

} // namespace

TEST(SkyCoins, GroupsLaidForAFlightDistance) {
    auto t = skyTrack();
    FlyCoinsManager* m = FlyCoinsManager::instance.get();
    ASSERT_TRUE(m);
    // The counts fit one group at the start plus one for each full 6.15 of distance: 65 / 6.15 is
    // 10.6, giving 11, while 12.29 falls just short of a second step and gives 2.
    const struct {
        float distance;
        size_t groups;
    } cases[] = {{65, 11}, {0, 1}, {6.2f, 2}, {12.29f, 2}, {138, 23}};
    for (const auto& c : cases) {
        m->SetTotalCoinGroupsToSpawn(c.distance);
        // Laying again on the same manager must replace the previous trail; if groups were
        // appended, the second case would already count too many.
        m->SpawnSkyCoins();
        EXPECT_EQ(m->skyCoins.size(), c.groups) << c.distance;
        EXPECT_EQ(trail(*m).size(), c.groups) << "every group is a live pool copy, " << c.distance;
    }
}

TEST(SkyCoins, TheTrailStartsAheadOfTheHeroAtTheFlightHeight) {
    auto t = skyTrack();
    // The hero stands off the lane centre on purpose: the trail must take its z from the hero, yet
    // keep x at 0.
    t->hero->transform().setPosition({0.4f, 0, 3});
    FlyCoinsManager* m = FlyCoinsManager::instance.get();
    m->SetTotalCoinGroupsToSpawn(40);
    m->SpawnSkyCoins();
    const auto groups = trail(*m);
    ASSERT_EQ(groups.size(), 7u);
    for (size_t i = 0; i < groups.size(); ++i) {
        EXPECT_FLOAT_EQ(groups[i].y, 22.5f);
        // The first group lies 1.55 ahead of the hero and the rest follow every 6.15, so group 2
        // is expected at 3 + 1.55 + 12.3 = 16.85.
        EXPECT_NEAR(groups[i].z, 3 + 1.55f + 6.15f * static_cast<float>(i), 1e-3f) << i;
    }
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(groups[i].prototype, m->straightGroup) << i;
        EXPECT_FLOAT_EQ(groups[i].x, 0) << i;
    }
    EXPECT_NE(groups[3].prototype, m->straightGroup) << "the fourth group changes lane";
    EXPECT_FLOAT_EQ(groups[3].x, 0) << "a lane change starts in the lane it leaves";
}

// Over many seeded trails: the lane after each change, the straight runs between changes, and the
// change groups bending the right way.
TEST(SkyCoins, LanePattern) {
    int fromCentre = 0, toRight = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        auto t = skyTrack(seed);
        FlyCoinsManager* m = FlyCoinsManager::instance.get();
        m->SetTotalCoinGroupsToSpawn(740);
        m->SpawnSkyCoins();
        const auto groups = trail(*m);
        ASSERT_EQ(groups.size(), 121u);
        int straight = 0;
        // Each group is judged against the one after it, so the last is left out. Writing the
        // bound as i + 1 also avoids unsigned wrap on an empty list.
        for (size_t i = 0; i + 1 < groups.size(); ++i) {
            const int here = lane(groups[i].x);
            const int next = lane(groups[i + 1].x);
            if (groups[i].prototype == m->straightGroup) {
                ++straight;
                EXPECT_EQ(next, here) << "a straight group keeps its lane, seed " << seed << " group " << i;
                continue;
            }
            // Changes up to index 3 are exempt because they belong to the opening run; later ones
            // must follow one to three straight groups.
            if (i > 3) {
                EXPECT_GE(straight, 1) << seed << " " << i;
                EXPECT_LE(straight, 3) << seed << " " << i;
            }
            straight = 0;
            EXPECT_EQ(std::abs(next - here), 1) << "one lane at a time, seed " << seed;
            if (here != 0) {
                EXPECT_EQ(next, 0) << "from a side the trail comes back to the centre";
            }
            // Going from x -2.5 to 0 is lane -1 to lane 0, so it needs the right-hand group
            // although the trail ends in the centre.
            EXPECT_EQ(groups[i].prototype, next > here ? m->shiftRightGroup : m->shiftLeftGroup)
                << "the group bends toward the next lane, seed " << seed << " group " << i;
            // Only a change from the centre has two possible sides, so only these count towards
            // the left and right balance.
            if (here == 0) {
                ++fromCentre;
                toRight += next > 0;
            }
        }
    }
    // Guards the share below against too small a sample. At 400 even choices its standard
    // deviation is 0.025, so the 0.06 margin is more than two of those.
    ASSERT_GT(fromCentre, 400);
    const double share = static_cast<double>(toRight) / fromCentre;
    EXPECT_GT(share, 0.44);
    EXPECT_LT(share, 0.56);
}

// Laid, attached to the scrolled holder, carried with the track except while paused, then back to
// the pools with the holder hidden at the origin.
TEST(SkyCoins, TrailLifeFromLayingToThePools) {
    auto t = skyTrack();
    FlyCoinsManager* m = FlyCoinsManager::instance.get();
    engine::GameObject* holder = m->skyCoinsParent.get();
    ASSERT_TRUE(holder);
    EXPECT_FALSE(holder->activeSelf());
    m->SetTotalCoinGroupsToSpawn(20);
    m->SpawnSkyCoins();
    const auto laid = trail(*m);
    ASSERT_EQ(laid.size(), 4u);

    m->AttachSkyCoinsToPlatform();
    EXPECT_TRUE(holder->activeSelf());
    for (size_t i = 0; i < m->skyCoins.size(); ++i) {
        EXPECT_EQ(m->skyCoins[i]->transform().parent(), &holder->transform());
        EXPECT_NEAR(m->skyCoins[i]->transform().position().z, laid[i].z, 1e-4f)
            << "attaching keeps the place";
    }

    t->frame(2);
    t->frame(2);
    // The track comes towards the hero, so z falls; two frames of 2 make 4.
    const float moved = laid[0].z - m->skyCoins[0]->transform().position().z;
    EXPECT_NEAR(moved, 4, 1e-3f);
    pause(*t, true);
    const float before = m->skyCoins[0]->transform().position().z;
    // Steps the runtime without moveObjects. The same bare step moves the trail again after
    // unpausing, which shows that the pause was what held it.
    for (int i = 0; i < 5; ++i) t->rt->step(1.0 / 60);
    EXPECT_FLOAT_EQ(m->skyCoins[0]->transform().position().z, before) << "paused, the trail holds still";
    pause(*t, false);
    t->rt->step(1.0 / 60);
    EXPECT_LT(m->skyCoins[0]->transform().position().z, before);

    // Copied first because ActivateSkyCoins(false) empties the manager's list, and the handles are
    // needed to see where the groups went.
    std::vector<engine::Handle<CollidableObject>> groups = m->skyCoins;
    m->ActivateSkyCoins(false);
    EXPECT_TRUE(m->skyCoins.empty());
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_EQ(holder->transform().position(), engine::Vector3{});
    for (const auto& g : groups) {
        ASSERT_TRUE(g);
        EXPECT_FALSE(g->isActive());
        EXPECT_EQ(g->transform().parent(), &t->manager->coinParent->transform()) << "back under the pool";
    }
}

// A head start sweeps every collidable back into the pools, the sky groups too; the track may then
// lay those copies on its platforms. The next trail must leave them there.
TEST(SkyCoins, ATrailSweptIntoThePoolsLeavesItsCopiesToTheTrack) {
    auto t = skyTrack();
    FlyCoinsManager* m = FlyCoinsManager::instance.get();
    // A distance of 0 still lays one group, a straight one, which is the index 0 drawn from the
    // pool below.
    m->SetTotalCoinGroupsToSpawn(0);
    m->SpawnSkyCoins();
    ASSERT_EQ(m->skyCoins.size(), 1u);
    CollidableObject* swept = m->skyCoins.front().get();
    t->generator->EnableAllObstacles(false);
    t->generator->EnableAllObstacles(true);
    ASSERT_FALSE(swept->isActive());

    PlatformObject* platform = t->generator->GetLastPlatform();
    ASSERT_TRUE(platform);
    // Lay coin group 0 on a platform as the track does, until the swept copy comes out of the pool.
    CollidableObject* onTrack = nullptr;
    // The pool may hand out other copies first, so each one drawn is placed and activated until
    // the swept copy turns up, with 50 draws as the limit.
    for (int i = 0; i < 50 && onTrack != swept; ++i) {
        onTrack = static_cast<CollidableObject*>(t->manager->objectFromPool(0, ObjectType::Coin));
        onTrack->orient(*platform, platform->transform().position(), engine::Quaternion{});
        onTrack->activate();
    }
    ASSERT_EQ(onTrack, swept);

    // Both attaching and laying the next trail are tried, since either could pull the copy off its
    // platform if the manager still treated it as its own.
    m->AttachSkyCoinsToPlatform();
    EXPECT_NE(swept->transform().parent(), &m->skyCoinsParent->transform());
    m->SpawnSkyCoins();
    EXPECT_TRUE(swept->isActive()) << "the track's coin group stays";
    EXPECT_EQ(swept->platformParent.get(), platform);
    for (const auto& g : m->skyCoins) EXPECT_NE(g.get(), swept);
}

// The shipped trail is one unbroken line of coins at the height the flying hero holds: each lane
// change ends where the next group begins.
TEST(SkyCoins, TheShippedTrailIsAnUnbrokenLineAtFlightHeight) {
    auto t = Track::Shipped(7);
    FlyCoinsManager* m = FlyCoinsManager::instance.get();
    ASSERT_TRUE(m);
    m->SetTotalCoinGroupsToSpawn(t->hero->flyingSpeed * 12);
    m->SpawnSkyCoins();
    ASSERT_GT(m->skyCoins.size(), 20u);
    std::vector<engine::Vector3> coins;
    bool changed = false;
    for (const auto& g : m->skyCoins) {
        // Without a lane change in this trail, the line would be tested only where it runs
        // straight.
        changed = changed || g->getLocalIndex() != m->straightGroup;
        for (CoinObject* c : g->gameObject().getComponentsInChildren<CoinObject>(true))
            coins.push_back(c->transform().position());
    }
    ASSERT_TRUE(changed);
    // Sorting all coins by z makes neighbours of the last coin in one group and the first in the
    // next, so the seams are tested as well.
    std::sort(coins.begin(), coins.end(), [](const auto& a, const auto& b) { return a.z < b.z; });
    const float lane = t->generator->slotDistance;
    for (size_t i = 0; i < coins.size(); ++i) {
        EXPECT_GE(coins[i].y, t->hero->ElevatedHeight) << i;
        EXPECT_LE(coins[i].y, t->hero->ElevatedHeight + 1.3f) << i;
        EXPECT_LE(std::abs(coins[i].x), lane + 1e-3f) << i;
        if (i == 0) continue;
        // The lower bound catches coins that overlap at a seam, the upper one a gap in the line.
        EXPECT_GT(coins[i].z - coins[i - 1].z, 1.5f) << i;
        EXPECT_LT(coins[i].z - coins[i - 1].z, 2.5f) << i;
        // Half a lane per coin at most, 1.25 for a slotDistance of 2.5, so a lane change has to be
        // spread over several coins.
        EXPECT_LE(std::abs(coins[i].x - coins[i - 1].x), lane / 2 + 1e-3f) << i;
    }
}
