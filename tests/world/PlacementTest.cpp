// Dressing the platforms: obstacles and coin groups by their designs, one letter, festival item,
// power-up and collectible each when their distance window is due, the bags, the portal detour, the
// switch that empties the track, and the generator's look-ups.
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "TrackSupport.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/render/MeshFilter.h"
#include "world/InfiniteObjects/ObstacleObject.h"
#include "world/InfiniteObjects/PowerUpObject.h"

using namespace worldtest;
using engine::Vector3;

namespace {

// The values are positions in the level's rangedSpawnDatas, which levelWith and the tests index
// with them. Their order must stay that of the document.
enum Window { PowerUps = 0, Letters = 1, Collectibles = 2, FestivalItems = 3, Portal = 4 };

// The template starts with the mesh of an A. A laid letter that shows another mesh therefore
// proves that the generator put the day's letter on it.
json letter() {
    return {{"name", "21_Letter1"},
            {"components", json::array({{{"kind", "ObstacleObject"}, {"m_obstacletype", 0}},
                                        {{"kind", "CollidableAppearanceRules"}},
                                        probability(),
                                        {{"kind", "MeshFilter"}, {"mesh", "QEV_PU_alphabets_A"}}})}};
}

// The small catalogue with five power-ups in the game's order, a letter and the two festival items.
json fullCatalogue() {
    // A power-up's place in this list is its local index: Magnet 0, Doubler 1, Speed 2, Shield 3,
    // JetPack 4. The number beside each name is a different one, so reordering the list changes
    // what the bag test below expects.
    json c = smallCatalogue();
    c["templates"]["PowerUp"] = json::array({pickup("Magnet", 1), pickup("Doubler", 0), pickup("Speed", 3),
                                             pickup("Shield", 2), pickup("JetPack", 11)});
    c["templates"]["Word"] = json::array({letter()});
    c["templates"]["FestivalItem"] = json::array({pickup("Pot", 13), pickup("Sweet", 14)});
    return c;
}

// The level with one window set and the others far away.
json levelWith(Window window, int min, int max) {
    json level = fixtureLevel();
    // The parameter hides the helper function of the same name, hence the namespace in front of
    // it.
    level["rangedSpawnDatas"][static_cast<int>(window)] = worldtest::window(min, max);
    // Power-ups need a portal distance that is drawn and far.
    if (window == PowerUps) level["rangedSpawnDatas"][Portal] = worldtest::window(900000, 900001);
    return level;
}

// One collidable as it was laid.
struct Item {
    // The position is relative to the parent, so it can be compared directly with the spots
    // written in the design. The mesh name stays empty for a copy without a MeshFilter.
    std::string name;
    int localIndex = 0;
    Vector3 local;
    float yaw = 0;
    std::string mesh;
};

// The distance is the run's distance at the end of the frame in which the platform was first seen,
// so platforms laid in the same frame share one value.
struct Laid {
    std::string design;
    float distance = 0;
    std::map<ObjectType, std::vector<Item>> items;
};

// The kind of a copy, by the template list it came from (letters are obstacles and collectibles and
// festival items power-ups to themselves).
ObjectType kindOf(const Track& t, const CollidableObject& c) {
    // Copies are recognised by name, as the template's name with "(Clone)" added. The lists are
    // tried in turn and the first match wins; whatever matches none counts as an obstacle. A new
    // test template must therefore not reuse a name from another list.
    const InfiniteObjectManager& m = *t.manager;
    const std::string& name = c.gameObject().name();
    auto in = [&name](const auto& list) {
        for (const auto& o : list)
            if (o && o->gameObject().name() + "(Clone)" == name) return true;
        return false;
    };
    if (in(m.dailyChallengeLetters)) return ObjectType::Word;
    if (in(m.collectibles)) return ObjectType::Collectible;
    if (in(m.festivalItems)) return ObjectType::FestivalItem;
    if (in(m.powerUps)) return ObjectType::PowerUp;
    if (in(m.coins)) return ObjectType::Coin;
    return ObjectType::Obstacle;
}

// Streams frames and reports each platform as it is laid, with what was laid on it (and, when asked,
// the platforms already on the track).
std::vector<Laid> stream(Track& t, int frames, bool existing = false) {
    std::vector<Laid> out;
    // Null makes collect start at the bottom of the chain, which reports what is already laid.
    // Otherwise the current top marks the boundary, and only platforms above it count as new.
    InfiniteObject* lastTop =
        existing ? nullptr : t.history->getTopInfiniteObject(ObjectLocation::Center, false);
    // The chain runs from the oldest platform to the newest. With five pieces and lastTop at index
    // 2, reporting starts at 3 and yields two platforms. If lastTop is no longer in the chain,
    // from stays 0 and the whole chain is reported, so frames must be short enough for the last
    // top to remain on the track between two calls.
    auto collect = [&] {
        const auto chain = Track::chain(t.history->getBottomInfiniteObject(ObjectLocation::Center, false));
        size_t from = 0;
        for (size_t i = 0; i < chain.size(); ++i)
            if (chain[i] == lastTop) from = i + 1;
        for (size_t i = from; i < chain.size(); ++i) {
            auto* p = static_cast<PlatformObject*>(chain[i]);
            Laid laid{p->platformData.name, t.generator->CurrentMovingDistance, {}};
            // This list holds what was laid on the platform. Its handles may be empty, which is
            // why they are tested before use.
            for (auto& c : p->onPlatformDeactivation) {
                if (!c) continue;
                const auto* mesh = c->gameObject().getComponent<engine::MeshFilter>();
                laid.items[kindOf(t, *c)].push_back(
                    {c->gameObject().name(), c->getLocalIndex(), c->transform().localPosition(),
                     c->transform().localEulerAngles().y, mesh ? mesh->mesh : ""});
            }
            out.push_back(std::move(laid));
        }
        if (!chain.empty()) lastTop = chain.back();
    };
    // Called once before the first frame so that existing platforms are reported with the distance
    // at the start.
    collect();
    for (int i = 0; i < frames; ++i) {
        // Each frame moves the run by half a unit, so 4000 frames make 2000 units. The expected
        // numbers of items in the tests follow from this.
        t.frame(0.5f);
        collect();
    }
    return out;
}

size_t countOf(const std::vector<Laid>& laid, ObjectType type) {
    size_t n = 0;
    for (const Laid& l : laid)
        if (auto it = l.items.find(type); it != l.items.end()) n += it->second.size();
    return n;
}

// The shapes stand in the order of the word, one per letter, so a letter's box number is also its
// index here. The old list is cleared first, which lets a test replace the word's objects in
// mid-run.
void giveLetters(Track& t, const std::string& word) {
    t.game->DailyChallengeWordGO.clear();
    for (char c : word) {
        engine::GameObject& shape = engine::GameObject::create(std::string("Letter_") + c);
        shape.addComponent<engine::MeshFilter>().mesh = std::string("QEV_PU_alphabets_") + c;
        t.game->DailyChallengeWordGO.emplace_back(&shape);
    }
}

} // namespace

TEST(Placement, AWindowIsDueOncePastTheDistanceItDrew) {
    auto t = Track::Fixture(fixtureLevel(), 7);
    InfiniteObjectGenerator& g = *t->generator;
    // The upper bound is excluded, so 10..20 draws at most 19. Equal bounds give that very number,
    // and an upper bound below the lower one is taken as it is: 100..50 gives 50.
    const struct {
        int min, max;
        float lowest, highest;
    } cases[] = {{100, 100, 100, 100}, {100, 50, 50, 50}, {10, 20, 10, 19}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        g.CurrentMovingDistance = 1000;
        RangedSpawnData w;
        w.min = c.min;
        w.max = c.max;
        // The first call draws the target from the current distance and answers false, even for a
        // window of 0..0, whose target is the present distance itself.
        EXPECT_FALSE(g.CalculateDistanceLogic(w, Vector3::zero())) << "a freshly drawn window is not yet due";
        EXPECT_GE(w.target, 1000 + c.lowest);
        EXPECT_LE(w.target, 1000 + c.highest);
        const float target = w.target;
        g.CurrentMovingDistance = target;
        EXPECT_FALSE(g.CalculateDistanceLogic(w, Vector3::zero())) << "due only past the target";
        g.CurrentMovingDistance = target + 0.5f;
        EXPECT_TRUE(g.CalculateDistanceLogic(w, Vector3::zero()));
        EXPECT_EQ(w.target, target) << "a due window keeps its target until it is laid";
        // With 100..100 the first target is 1100 and the window falls due at 1100.5.
        // UpdateMilestone notes 1100, and the next call draws anew from where the run stands,
        // giving 1200.5 rather than 1200. Spacing therefore counts from the place of laying, and a
        // late item pushes the following ones back.
        w.UpdateMilestone();
        EXPECT_EQ(w.mileStone, target);
        EXPECT_FALSE(g.CalculateDistanceLogic(w, Vector3::zero())) << "laying re-arms it from here";
        EXPECT_GE(w.target, target + 0.5f + c.lowest);
    }
}

TEST(Placement, EachWindowLaysOneItemPerPlatformAtItsSpacing) {
    const struct {
        Window window;
        ObjectType type;
    } kinds[] = {{PowerUps, ObjectType::PowerUp},
                 {Letters, ObjectType::Word},
                 {Collectibles, ObjectType::Collectible},
                 {FestivalItems, ObjectType::FestivalItem}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(WorldTemplates::KindName(kind.type));
        // One setup serves all four kinds: the word has no letter picked up yet and the festival
        // is one that lays items. Since the other windows lie far away, the kind under test is the
        // one expected to appear.
        auto t = Track::Fixture(
            levelWith(kind.window, 60, 60), 3,
            [](Track& track) {
                track.data->SetActiveDailyChallengeWord_En("RUNNER");
                track.data->SetActiveDailyChallengePickedUpWord("");
                track.folder->write(std::string(ShippedFolder) + "FestivalsConfigData.txt",
                                    R"({"festival": 2, "dovuvData": {"collectionTarget": 20}})");
            },
            fullCatalogue());
        giveLetters(*t, "RUNNER");
        const auto laid = stream(*t, 4000);
        // Far enough below zero that the first item passes the spacing check.
        float last = -1e9f;
        size_t items = 0;
        for (const Laid& l : laid) {
            auto it = l.items.find(kind.type);
            if (it == l.items.end()) continue;
            ASSERT_EQ(it->second.size(), 1u) << "one at most per platform";
            EXPECT_NE(l.design, "bare") << "a platform without free spots takes none";
            EXPECT_GE(l.distance - last, 60) << "never closer than the window";
            last = l.distance;
            ++items;
            const Vector3 spot = it->second.front().local;
            EXPECT_NEAR(spot.y, 1, 1e-4) << "it stands on one of the design's free spots";
            EXPECT_NEAR(spot.z, 3, 1e-4);
        }
        // 2000 units of run, an item every 60 units or a little more.
        EXPECT_GE(items, 20u);
        // 2000 / 60 is a little over 33, which makes 34 the ceiling. The floor is loose because a
        // due item has to wait for a platform with a free spot, and the next window counts from
        // there.
        EXPECT_LE(items, 34u);
    }
}

TEST(Placement, ObstaclesAndCoinGroupsFollowTheirDesigns) {
    auto t = Track::Fixture(fixtureLevel(), 5);
    const auto laid = stream(*t, 2000);
    // Counts which member of the group each walled platform received. Looking up a name that never
    // came creates a 0, so the comparisons at the end fail cleanly instead of reading a missing
    // entry.
    std::map<std::string, int> walled;
    for (const Laid& l : laid) {
        const auto& items = l.items;
        const size_t obstacles =
            items.count(ObjectType::Obstacle) ? items.at(ObjectType::Obstacle).size() : 0;
        const size_t coins = items.count(ObjectType::Coin) ? items.at(ObjectType::Coin).size() : 0;
        if (l.design == "walled") {
            ASSERT_EQ(obstacles, 2u);
            ASSERT_EQ(coins, 1u);
            // Design entry 0 is obstacle 0; entry 7 names a group whose members are drawn.
            const auto& o = items.at(ObjectType::Obstacle);
            EXPECT_EQ(o[0].name, "Wall(Clone)");
            ++walled[o[1].name];
            EXPECT_EQ(o[0].local, Vector3(-2.5f, 0, 0));
            EXPECT_EQ(o[1].local, Vector3(0, 0, 2));
        } else if (l.design == "plain" || l.design == "bare") {
            EXPECT_EQ(obstacles + coins, 0u);
        }
    }
    EXPECT_GT(walled["Wall(Clone)"], 0) << "both members of the group come up";
    EXPECT_GT(walled["Hurdle(Clone)"], 0);
}

TEST(Placement, PowerUpsComeFromTheBagAndSetTheFlightWhenAJetPackIsLaid) {
    auto t = Track::Fixture(levelWith(PowerUps, 40, 40), 11, {}, fullCatalogue());
    // Three extra Speed entries join the one already there, so the bag holds 4 + 4 = 8 entries,
    // with index 2 in it four times.
    t->manager->SetPowerupFrequency(PowerUpTypes::SpeedIncrease, 3);
    // Set to zero first, so that the check at the end can only pass if laying the JetPack set the
    // speed.
    t->hero->currentFlyingSpeed = 0;
    const auto laid = stream(*t, 6000);
    std::vector<int> order;
    for (const Laid& l : laid)
        if (auto it = l.items.find(ObjectType::PowerUp); it != l.items.end())
            order.push_back(it->second.front().localIndex);
    ASSERT_GE(order.size(), 16u);
    // Looks at the first sixteen power-ups as two passes, 0 to 7 and 8 to 15. The order within a
    // pass is free, hence a multiset, but each pass must use up the whole bag before it is filled
    // again. The JetPack is in every pass, so it has been laid by then.
    for (size_t pass = 0; pass + 8 <= 16; pass += 8) {
        std::multiset<int> handed(order.begin() + static_cast<long>(pass),
                                  order.begin() + static_cast<long>(pass) + 8);
        EXPECT_EQ(handed, (std::multiset<int>{0, 1, 2, 2, 2, 2, 3, 4})) << "each pass hands out the bag once";
    }
    EXPECT_TRUE(t->generator->JetpackFound);
    EXPECT_FLOAT_EQ(t->hero->currentFlyingSpeed, t->hero->flyingSpeed);
}

TEST(Placement, NoPowerUpWhileThePortalIsNotDrawnOrNear) {
    for (int portal : {-1, 200}) {
        SCOPED_TRACE(portal);
        auto t = Track::Fixture(levelWith(PowerUps, 30, 30), 2, {}, fullCatalogue(), false);
        t->begin();
        // -1: no portal distance drawn yet (the level's windows start far, so fix it by hand).
        t->generator->portalRange.min = t->generator->portalRange.max = 1000000;
        // The portal must be more than 280 units ahead before a power-up is laid, as the last test
        // in this group shows. 200 is too near from the start, and the 300 units of this run bring
        // it nearer still.
        t->generator->portalRange.target =
            portal == -1 ? -1.0f : t->generator->CurrentMovingDistance + portal;
        // Keep the walk off node ends, which would draw a portal distance.
        auto& nodes = t->level->levelDesign.platformCanvasData.nodes;
        // 200 platforms last longer than the 300 units streamed. The scenery list gets the same
        // length, since it is read alongside the platforms.
        for (auto& n : nodes) {
            n.platforms.assign(200, 0);
            n.scenes.assign(200, 0);
        }
        const auto laid = stream(*t, 600);
        EXPECT_EQ(countOf(laid, ObjectType::PowerUp), 0u);
        // A power-up held back does not use up its window, so the first platform after the portal
        // is out of the way can take it.
        EXPECT_TRUE(t->generator->CalculateDistanceLogic(t->generator->powerUpsRange, Vector3::zero()))
            << "the power-up stays due";
    }
}

TEST(Placement, LettersOfTheDaysWord) {
    auto t = Track::Fixture(
        levelWith(Letters, 40, 40), 4,
        [](Track& track) {
            track.data->SetActiveDailyChallengeWord_En("JOY");
            track.data->SetActiveDailyChallengePickedUpWord("O");
        },
        fullCatalogue());
    // Boxes follow the letters of the word, so the O of JOY is box 1. The next letter to lay is
    // the first open box, 0, which is the J.
    EXPECT_EQ(t->generator->isLetterBoxFilled[1], true) << "the picked-up O fills the O's box";
    EXPECT_EQ(t->generator->GetLetterIndex(), 0);
    // The launch's timer request (refused here) would give the saved word its letter objects.
    t->game->stopRoutine("AccessTimerAPI");
    t->game->DailyChallengeWordGO.clear();
    // 400 frames are 200 units, enough for a window of 40 to fall due several times. An empty
    // result therefore means the letters were skipped, not that none was due.
    auto none = stream(*t, 400);
    EXPECT_EQ(countOf(none, ObjectType::Word), 0u) << "no letter objects, no letters";

    giveLetters(*t, "JOY");
    const auto laid = stream(*t, 400);
    ASSERT_GT(countOf(laid, ObjectType::Word), 0u);
    for (const Laid& l : laid)
        if (auto it = l.items.find(ObjectType::Word); it != l.items.end()) {
            EXPECT_EQ(it->second.front().mesh, "QEV_PU_alphabets_J") << "the first box not yet filled";
            EXPECT_NEAR(it->second.front().yaw, 180, 1e-3);
        }

    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    // Remembered because going offline stops the letters but not the windows: each due one is
    // still marked as laid, so no letter is waiting the moment the connection returns.
    const float consumed = t->generator->wordsRange.mileStone;
    const auto offline = stream(*t, 400);
    // Reachability is a setting of the whole application, so it is restored before the checks and
    // the rest of the test runs online again.
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
    EXPECT_EQ(countOf(offline, ObjectType::Word), 0u);
    EXPECT_GT(t->generator->wordsRange.mileStone, consumed) << "the window is still consumed";

    // Changing the saved word in mid-run is enough. The generator goes by it when a letter is due
    // and finds no open box.
    t->data->SetActiveDailyChallengePickedUpWord("JOY");
    EXPECT_EQ(countOf(stream(*t, 400), ObjectType::Word), 0u) << "a finished word lays no more letters";
}

TEST(Placement, LetterBoxesAtWake) {
    // Picked-up letters fill boxes from the left, each taking the first open box with its letter:
    // AA in ABA fills 0 and then 2, while B fills 1. A word picked up in full leaves the boxes
    // open and switches the challenge off. Twelve letters exceed the eleven boxes, so none is
    // filled and a line is logged.
    const struct {
        const char* word;
        const char* picked;
        std::vector<int> filled;
        bool on;
    } cases[] = {{"ABA", "AA", {0, 2}, true},
                 {"ABA", "B", {1}, true},
                 {"JOY", "JOY", {}, false},
                 {"", "", {}, true},
                 {"ABCDEFGHIJKL", "A", {}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        engine::LogCapture log;
        auto t = Track::Fixture(fixtureLevel(), 1, [&c](Track& track) {
            track.data->SetActiveDailyChallengeWord_En(c.word);
            track.data->SetActiveDailyChallengePickedUpWord(c.picked);
        });
        for (int i = 0; i < InfiniteObjectGenerator::LetterBoxes; ++i)
            EXPECT_EQ(t->generator->isLetterBoxFilled[i],
                      std::count(c.filled.begin(), c.filled.end(), i) == 1)
                << i;
        EXPECT_EQ(GameManager::isDailyChallengeOn, c.on);
        if (std::string(c.word).size() > 11) {
            EXPECT_TRUE(log.contains("more than the 11 letter boxes"));
        }
    }
}

TEST(Placement, ADailyWordLongerThanTheLetterBoxesLaysNoLetters) {
    auto t = Track::Fixture(
        levelWith(Letters, 30, 30), 4,
        [](Track& track) {
            track.data->SetActiveDailyChallengeWord_En("ABCDEFGHIJKLMN");
            // Letters whose boxes would lie past the eleventh.
            track.data->SetActiveDailyChallengePickedUpWord("LMN");
        },
        fullCatalogue());
    giveLetters(*t, "ABCDEFGHIJKLMN");
    EXPECT_EQ(countOf(stream(*t, 1000), ObjectType::Word), 0u);
    EXPECT_EQ(t->generator->GetLetterIndex(), 0);
}

TEST(Placement, FestivalItemsByTheFestival) {
    // Festivals 2, 4 and 5 lay the pot, 3, 6 and 7 the sweet, 0 and 1 nothing. A target of 0 stops
    // the pot but not the sweet, as the last two rows show.
    const struct {
        int festival;
        int target;
        const char* item;
    } cases[] = {{0, 20, nullptr},        {1, 20, nullptr},        {2, 20, "Pot(Clone)"},
                 {3, 20, "Sweet(Clone)"}, {4, 20, "Pot(Clone)"},   {5, 20, "Pot(Clone)"},
                 {6, 20, "Sweet(Clone)"}, {7, 20, "Sweet(Clone)"}, {2, 0, nullptr},
                 {6, 0, "Sweet(Clone)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.festival) + " target " + std::to_string(c.target));
        engine::LogCapture log;
        auto t = Track::Fixture(
            levelWith(FestivalItems, 50, 50), 6,
            [&c](Track& track) {
                // The file cannot give a target of 0 (its reader refuses it); the generator's own
                // guard is tried by setting it after the read.
                track.folder->write(std::string(ShippedFolder) + "FestivalsConfigData.txt",
                                    json{{"festival", c.festival},
                                         {"dovuvData", {{"collectionTarget", c.target > 0 ? c.target : 20}}}}
                                        .dump());
            },
            fullCatalogue());
        if (c.target <= 0) t->game->festivalsConfig.data.dovuvData.collectionTarget = c.target;
        EXPECT_EQ(static_cast<int>(t->game->activeFestival), c.festival);
        const auto laid = stream(*t, 1500);
        size_t n = 0;
        for (const Laid& l : laid)
            if (auto it = l.items.find(ObjectType::FestivalItem); it != l.items.end()) {
                ++n;
                // For a festival without items the expected name is empty, so an item laid by
                // mistake also shows its name in the failure.
                EXPECT_EQ(it->second.front().name, c.item ? c.item : "");
            }
        if (c.item) {
            EXPECT_GT(n, 5u);
        } else {
            EXPECT_EQ(n, 0u);
        }
        if (c.target == 0 && c.festival == 2) {
            EXPECT_TRUE(log.contains("the festival's collection target is 0"));
        }
        EXPECT_GT(t->generator->festivalItemRange.mileStone, 0) << "the window is consumed either way";
    }
}

TEST(Placement, TheLastPotOfAFillStartsTheFlight) {
    auto t = Track::Fixture(
        levelWith(FestivalItems, 50, 50), 6,
        [](Track& track) {
            // With 19 saved and a target of 20, one more pot completes the fill. Laying it has to
            // prepare the flight just as laying a JetPack does: the flag is set and the flying
            // speed takes its full value.
            engine::Prefs::setInt("maktiCollected", 19);
            track.folder->write(std::string(ShippedFolder) + "FestivalsConfigData.txt",
                                R"({"festival": 2, "dovuvData": {"collectionTarget": 20}})");
        },
        fullCatalogue());
    stream(*t, 600);
    EXPECT_TRUE(t->generator->JetpackFound);
    EXPECT_FLOAT_EQ(t->hero->currentFlyingSpeed, t->hero->flyingSpeed);
}

TEST(Placement, AnEmptyBagSkipsItsKind) {
    json catalogue = smallCatalogue();
    catalogue["templates"]["PowerUp"] = json::array();
    catalogue["templates"]["Collectible"] = json::array();
    json level = levelWith(PowerUps, 30, 30);
    level["rangedSpawnDatas"][Collectibles] = window(30, 30);
    // Capturing starts before the track is built, so a complaint during start-up would be caught
    // as well.
    engine::LogCapture log;
    auto t = Track::Fixture(level, 1, {}, catalogue);
    const auto laid = stream(*t, 1000);
    EXPECT_EQ(countOf(laid, ObjectType::PowerUp) + countOf(laid, ObjectType::Collectible), 0u);
    EXPECT_FALSE(log.contains("no template")) << "nothing was asked of an empty pool";
    // The empty bag is noticed before the distance is looked at, so the window keeps its initial
    // -1. This differs from letters laid offline, whose window is consumed.
    EXPECT_EQ(t->generator->powerUpsRange.target, -1) << "its window is never drawn";
}

TEST(Placement, EnableAllObstaclesEmptiesTheTrackUntilSwitchedBack) {
    auto t = Track::Fixture(levelWith(Collectibles, 40, 40), 8);
    stream(*t, 300);
    t->generator->EnableAllObstacles(false);
    for (const auto& c : t->generator->collidableList) EXPECT_FALSE(c->isActive()) << c->gameObject().name();
    // The chain can hold pieces other than platforms, so the cast is checked. Besides being
    // switched off, the collidables must leave the platforms' lists, or a later retirement would
    // handle them again.
    for (InfiniteObject* p : t->chainedPieces())
        if (auto* platform = dynamic_cast<PlatformObject*>(p)) {
            EXPECT_TRUE(platform->onPlatformDeactivation.empty());
        }
    const auto empty = stream(*t, 600);
    // Without this the loop below could pass by having no platform to look at.
    ASSERT_FALSE(empty.empty());
    for (const Laid& l : empty) EXPECT_TRUE(l.items.empty()) << l.design;
    t->generator->EnableAllObstacles(true);
    const auto full = stream(*t, 600);
    EXPECT_GT(countOf(full, ObjectType::Obstacle), 0u);
}

TEST(Placement, ADestroyedCollidableLeavesTheGeneratorsList) {
    auto t = Track::Fixture(fixtureLevel(), 5);
    stream(*t, 200);
    ASSERT_FALSE(t->generator->collidableList.empty());
    const size_t before = t->generator->collidableList.size();
    CollidableObject* doomed = t->generator->collidableList.front().get();
    doomed->gameObject().destroy();
    // Destruction takes effect with the next engine step, so the list is measured after it. The
    // raw pointer must not be used from here on.
    t->rt->step(1.0 / 60);
    EXPECT_EQ(t->generator->collidableList.size(), before - 1);
    for (const auto& c : t->generator->collidableList) EXPECT_TRUE(c);
    // Nothing is asserted after this. The switch goes through the list, and the frames lay and
    // retire platforms; both must run to the end without meeting the destroyed object.
    t->generator->EnableAllObstacles(false);
    stream(*t, 600);
}

TEST(Placement, AReusedPlatformShowsNothingLeftFromItsLastUse) {
    auto t = Track::Fixture(fixtureLevel(), 5);
    PlatformObject* first =
        static_cast<PlatformObject*>(t->history->getBottomInfiniteObject(ObjectLocation::Center, false));
    // A coin group left under it, as if it had not gone back with the platform.
    CollidableObject* left = static_cast<CollidableObject*>(t->manager->objectFromPool(0, ObjectType::Coin));
    // Parented to the platform but absent from its list of laid items, the coin group will not be
    // returned with the rest. Reuse has to find it among the platform's children.
    left->transform().setParent(&first->transform(), true);
    left->activate();
    engine::Handle<PlatformObject> platform(first);
    bool retired = false, reused = false;
    // The platform must be seen inactive at the end of one frame and active at the end of a later
    // one. retired stays set once it is true, so the platform's first active stretch does not
    // count as reuse. The loop stops at the first reuse, before the platform can retire again.
    for (int i = 0; i < 3000 && !reused; ++i) {
        t->frame(0.5f);
        retired = retired || !platform->isActive();
        reused = retired && platform->isActive();
    }
    ASSERT_TRUE(reused);
    EXPECT_FALSE(left->isActive());
}

TEST(Placement, PortalDetour) {
    json level = fixtureLevel();
    level["rangedSpawnDatas"][Portal] = window(100, 100);
    auto t = Track::Fixture(level, 9);
    // Platforms laid at the start are included, so that the one before the gate is in the list
    // even if the detour begins early.
    auto laid = stream(*t, 1000, true);
    ASSERT_TRUE(t->generator->portalOpen()) << "a solo node ended past the portal distance";
    EXPECT_EQ(t->generator->portalRange.target, -1) << "no new portal is drawn while one is open";
    // The two assertions after the search make the indexing valid: the first rules out a gate that
    // never came, the second one with nothing before it.
    size_t gate = 0;
    while (gate < laid.size() && laid[gate].design != "gate") ++gate;
    ASSERT_LT(gate, laid.size());
    ASSERT_GT(gate, 0u);
    EXPECT_EQ(laid[gate - 1].design, "sloped")
        << "the detour begins at the end of the solo node (its last design)";
    EXPECT_GT(laid[gate].distance, 100);

    // Nothing already on the track is replaced; the exit node takes effect with the next platform
    // laid. This stream leaves out existing platforms, so its first entry is that one.
    t->generator->SpawnPortalExit();
    laid = stream(*t, 600);
    ASSERT_FALSE(laid.empty());
    EXPECT_EQ(laid.front().design, "gate out") << "the exit node comes next";
    ASSERT_GT(laid.size(), 2u);
    EXPECT_TRUE(laid[1].design == "plain" || laid[1].design == "walled")
        << "then a successor of the solo node";

    t->generator->setPortalOpen(false);
    EXPECT_FALSE(t->generator->portalOpen());
    // Closing the portal does not draw a new distance by itself. The target stays at -1, which
    // also holds back power-ups until one is drawn.
    EXPECT_EQ(t->generator->portalRange.target, -1);
}

TEST(Placement, LookUps) {
    auto t = Track::Fixture(fixtureLevel(), 1, {}, fullCatalogue());
    InfiniteObjectGenerator& g = *t->generator;
    const float top = g.CoinHeight_Top;
    // Positions 1 to 3 are the left, middle and right lane at z 6.2, 4 and 5 the left and middle
    // at z 0, and 9 the right at -6.2; 0 gives the middle, like 5. For coins, heights 1, 2 and 3
    // pick the lower, intermediate and top value, and 7 falls back to 0.02. A top coin sits at z
    // 4.31 instead of 6.2, and a letter stands at 1.5 whatever its height of 0 says.
    const struct {
        int height, position;
        bool coin, letter;
        Vector3 expected;
    } cases[] = {{0, 5, false, false, {0, 0.02f, 0}},
                 {0, 1, false, false, {-2.5f, 0.02f, 6.2f}},
                 {0, 9, false, true, {2.5f, 1.5f, -6.2f}},
                 {3, 2, true, false, {0, top, 4.31f}},
                 {1, 4, true, false, {-2.5f, g.CoinHeight_Lower, 0}},
                 {2, 0, true, false, {0, g.CoinHeight_Intermediate, 0}},
                 {7, 3, true, false, {2.5f, 0.02f, 6.2f}}};
    for (const auto& c : cases) {
        const Vector3 p = g.GetPosition(c.height, c.position, c.coin, false, c.letter, "");
        EXPECT_NEAR(p.x, c.expected.x, 1e-5) << c.height << "/" << c.position;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5) << c.height << "/" << c.position;
        EXPECT_NEAR(p.z, c.expected.z, 1e-5) << c.height << "/" << c.position;
    }
    // Blanks and tabs around the name are dropped, and a part of the template's name is enough.
    // Full_B further down matches at the end of CoinGroupFull_B, so the part need not be the
    // beginning.
    ASSERT_TRUE(g.GetObstacle("  Hurd \t"));
    EXPECT_EQ(g.GetObstacle("  Hurd \t")->gameObject().name(), "Hurdle");
    engine::LogCapture log;
    EXPECT_FALSE(g.GetObstacle("Tree"));
    EXPECT_TRUE(log.contains("finding :Treeerror"));
    EXPECT_EQ(g.GetCoin("Full_B")->gameObject().name(), "CoinGroupFull_B");
    EXPECT_FALSE(g.GetCoin(""));
    EXPECT_EQ(g.GetPowerUp("Jet")->gameObject().name(), "JetPack");
    EXPECT_FALSE(g.GetPowerUp("Wings"));

    // The check wants more than 280 units between the run and the portal: 780 - 500 is exactly 280
    // and fails, while 781 passes. A target of -1 means that no portal is drawn, and it fails too.
    g.CurrentMovingDistance = 500;
    g.portalRange.target = -1;
    EXPECT_FALSE(g.PortalDistanceCheck());
    g.portalRange.target = 780;
    EXPECT_FALSE(g.PortalDistanceCheck());
    g.portalRange.target = 781;
    EXPECT_TRUE(g.PortalDistanceCheck());

    // The spot counts from the run's distance: 500 + 10 = 510 is well past 0, so the call succeeds
    // and remembers 510. The next spot, 550, is 40 further and falls short of the 50 required,
    // while 561 is 51 further and passes. A refused call must leave the remembered spot alone, or
    // the third result would change.
    g.prevposmilestone = 0;
    EXPECT_TRUE(g.CalculateDistanceLogicForPowerUps(50, 50, 0, {0, 0, 10}));
    EXPECT_FLOAT_EQ(g.prevposmilestone, 510);
    EXPECT_FALSE(g.CalculateDistanceLogicForPowerUps(50, 50, 0, {0, 0, 50}));
    EXPECT_TRUE(g.CalculateDistanceLogicForPowerUps(50, 50, 0, {0, 0, 61}));
}
