// The track generator: streaming without end, the start-up junction and the hero's turns, restarts,
// the walk's node ends and failures, and the frame step's rules.
#include <cmath>

#include <gtest/gtest.h>

#include "TrackSupport.h"
#include "core/Startup/MainScene.h"
#include "engine/Log.h"
#include "world/LevelDesignSystem/ObstaclesXMLReader.h"

using namespace worldtest;
using engine::Vector3;

namespace {

int poolCopies(const InfiniteObjectManager& m) {
    int n = 0;
    // Pools list copies in use as well as idle ones, so the sum is the number ever made and kept,
    // and does not fall when pieces are retired.
    for (const auto& pool : m.objectsPool) n += static_cast<int>(pool.size());
    return n;
}

// A copy's own objects: its tree without the other copies hung below it (older chain pieces, placed
// collidables).
size_t ownObjects(const engine::Transform& t, const std::set<const engine::GameObject*>& copies) {
    size_t n = 1;
    // A pooled copy found among the children is skipped with everything below it, because it is
    // counted from its own root. Descending into it would count it twice and make the subtraction
    // in unpooledObjects() too large.
    for (const engine::Transform* child : t.children())
        if (!copies.count(&child->gameObject())) n += ownObjects(*child, copies);
    return n;
}

// The objects that are not pooled copies: the scene, the templates and the start-up track. Pools may
// grow at a new peak of copies in use at once; nothing else may.
size_t unpooledObjects(const Track& t) {
    // The set has to be complete before any tree is measured, since a copy from one pool can hang
    // below a copy from another.
    std::set<const engine::GameObject*> copies;
    for (const auto& pool : t.manager->objectsPool)
        for (const auto& copy : pool) copies.insert(&copy->gameObject());
    size_t pooled = 0;
    for (const engine::GameObject* copy : copies) pooled += ownObjects(copy->transform(), copies);
    // What remains should stay constant while the track streams and across restarts, which makes
    // it a leak check that is not disturbed by growing pools.
    return t.rt->objectCount() - pooled;
}

// Every piece of a chain is the transform child of the next newer one, up to the chain's top.
void expectWholeChain(const Track& t, ObjectLocation location) {
    const auto platforms = Track::chain(t.history->getBottomInfiniteObject(location, false));
    // back() on an empty vector is undefined, hence the fatal check. It leaves only this helper,
    // though, and the calling test carries on.
    ASSERT_FALSE(platforms.empty());
    EXPECT_EQ(platforms.back(), t.history->getTopInfiniteObject(location, false))
        << "the chain reaches its top";
    // Chains run from the oldest piece to the newest. The condition is written as i + 1 < size so
    // that the unsigned size is never decremented.
    for (size_t i = 0; i + 1 < platforms.size(); ++i)
        EXPECT_EQ(&platforms[i]->transform().parent()->gameObject(), &platforms[i + 1]->gameObject())
            << "each newer piece is the transform parent of the older";
}

// The hero's turn: the world turns, and the hero faces the new way.
Vector3 turn(Track& t, bool right) {
    // The junction must exist, as it is dereferenced without a check. Its direction is taken
    // before updateSpawnDirection(), because an accepted turn clears turnPlatform[0].
    PlatformObject* junction = t.generator->turnPlatform[0].get();
    const Vector3 d = junction->transform().right() * (right ? 1.0f : -1.0f);
    const Vector3 offset = t.generator->updateSpawnDirection(d, true, right, true);
    t.hero->transform().setRotation(engine::Quaternion::lookRotation(d));
    // The offset is how far the junction lay from the hero at the turn. Zero is also what a
    // refused turn returns, so a caller that needs to tell them apart has to look at the
    // directions too.
    return offset;
}

// Runs the shipped start up to the junction, with the hero standing at the origin.
void runToJunction(Track& t) {
    const float ahead = t.generator->turnPlatform[0]->transform().position().z;
    // Rounding the frame count up and dividing the distance evenly keeps each step at 0.5 or less
    // and lands on the junction without overshooting. With 90.2 ahead, for example, that is 181
    // frames of about 0.498. A junction already at 0 gives no frames.
    const int frames = static_cast<int>(std::ceil(ahead / 0.5f));
    for (int i = 0; i < frames; ++i) t.frame(ahead / static_cast<float>(frames));
}

} // namespace

// The checks run every 500 frames over a long run, so slow growth or a broken chain shows up with
// the frame at which it was first seen.
TEST(Generator, AFixtureLevelStreamsWithoutEndAndWithoutGrowth) {
    auto t = Track::Fixture(fixtureLevel());
    // The generator stores the horizon squared, so it needs the root before it can be compared
    // with a position.
    const float horizon = std::sqrt(t->generator->sqrHorizon);
    // Taken before the first frame, as the fixed number of objects that streaming must not change.
    const size_t unpooled = unpooledObjects(*t);
    int copies = 0;
    for (int frame = 1; frame <= 10000; ++frame) {
        t->frame(0.5f);
        // By frame 4000 the track has run 2000 units, and the pools have had time to reach their
        // usual size. This count is the baseline for the limit of three further copies.
        if (frame == 4000) copies = poolCopies(*t->manager);
        if (frame % 500 != 0) continue;
        SCOPED_TRACE(frame);
        const auto chained = t->chainedPieces();
        // The two sets come from different sides, the pieces that are active and those reachable
        // through the history. A retired piece left visible or a chained piece switched off makes
        // them differ.
        EXPECT_EQ(t->activePieces(), chained) << "nothing is shown that the chains do not hold";
        expectWholeChain(*t, ObjectLocation::Center);
        const float top =
            t->history->getTopInfiniteObject(ObjectLocation::Center, false)->transform().position().z;
        EXPECT_GE(top, horizon - 1) << "the track reaches the horizon";
        EXPECT_LT(top, horizon + 31);
        const float bottom =
            t->history->getBottomInfiniteObject(ObjectLocation::Center, false)->transform().position().z;
        EXPECT_GE(bottom, t->generator->removeHorizon - 1) << "what fell behind went back";
        // A fixed limit on the chain length catches pieces that are laid but not retired, even
        // where the positions of both ends look right.
        EXPECT_LE(chained.size(), 30u);
        EXPECT_EQ(unpooledObjects(*t), unpooled) << "every object made since is a pooled copy";
        // After warm-up a pool grows only at a new peak of copies in use at once.
        if (frame > 4000) {
            EXPECT_LE(poolCopies(*t->manager), copies + 3);
        }
    }
    // 10000 frames of 0.5 make 5000. Multiples of 0.5 of this size are exact in a float, so the
    // sum gathers no rounding error.
    EXPECT_FLOAT_EQ(t->generator->CurrentMovingDistance, 5000);
    EXPECT_NEAR(t->data->Rundistance, 5000, 0.5) << "every unit run is scored";
    for (const auto& c : t->generator->collidableList) EXPECT_TRUE(c) << "only living collidables are listed";
}

TEST(Generator, ADistanceOfZeroMovesAndCountsNothing) {
    auto t = Track::Fixture(fixtureLevel());
    InfiniteObject* top = t->history->getTopInfiniteObject(ObjectLocation::Center, false);
    const Vector3 before = top->transform().position();
    t->frame(0);
    EXPECT_EQ(top->transform().position(), before);
    EXPECT_EQ(t->generator->CurrentMovingDistance, 0);
    EXPECT_EQ(t->data->score, 0);
    // The delta must be cleared on a still frame too. A value kept from an earlier frame would
    // tell its readers that the world had moved.
    EXPECT_EQ(t->generator->delta, Vector3::zero()) << "this frame moved nothing";
}

TEST(Generator, WithoutAStartUpTrackTheFirstPlatformStartsAtTheOrigin) {
    auto t = Track::Fixture(fixtureLevel());
    InfiniteObject* first = t->history->getBottomInfiniteObject(ObjectLocation::Center, false);
    ASSERT_TRUE(first);
    // Sizes are looked up by the template's local index. The platform's position is its centre, so
    // half its length puts the near edge at 0.
    const float length = t->generator->platformSizes[static_cast<size_t>(first->getLocalIndex())].z;
    EXPECT_NEAR(first->transform().position().z, length / 2, 1e-4) << "the reference point is the origin";
    auto* scene = t->history->getBottomInfiniteObject(ObjectLocation::Center, true);
    ASSERT_TRUE(scene);
    // Laid 28.1 back from its platform's centre, then half its own length on: 10 - 28.1 + 10.
    EXPECT_NEAR(scene->transform().position().z, -8.1, 1e-4);
}

TEST(Generator, TheShippedStartUpTrackWaitsAtItsJunction) {
    auto t = Track::Shipped();
    PlatformObject* junction = t->generator->turnPlatform[0].get();
    ASSERT_TRUE(junction) << "the start-up junction stops the centre chain";
    EXPECT_EQ(t->history->getTopInfiniteObject(ObjectLocation::Center, false), junction);
    const size_t startUp = t->chainedPieces().size();
    // The total is (4 platforms + 4 scenery pieces) * 3 chains, for centre, left and right.
    EXPECT_EQ(startUp, 24u) << "four platforms and four scenery pieces on each of three chains";
    for (auto l : {ObjectLocation::Left, ObjectLocation::Right}) expectWholeChain(*t, l);
    runToJunction(*t);
    EXPECT_NEAR(junction->transform().position().z, 0, 1e-3);
    // The count may fall on the way, as pieces that pass the remove horizon are retired, but it
    // must not rise while the junction holds the chain.
    EXPECT_LE(t->chainedPieces().size(), startUp) << "no piece is laid before the hero turns";
    EXPECT_GT(t->generator->CurrentMovingDistance, 89);
}

// Each direction gets a fresh track, because a turn uses up the junction and retires the road not
// taken.
TEST(Generator, TheHeroTurnsAtTheJunctionEitherWay) {
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "right" : "left");
        auto t = Track::Shipped();
        runToJunction(*t);
        // Kept before the turn, since turnPlatform[0] is empty afterwards and the expected heading
        // could no longer be read from it.
        const Vector3 d = t->generator->turnPlatform[0]->transform().right() * (right ? 1.0f : -1.0f);
        const Vector3 offset = turn(*t, right);
        EXPECT_LT(offset.magnitude(), 0.01f) << "the junction lies under the hero";
        EXPECT_EQ(t->generator->moveDirection, d);
        EXPECT_EQ(t->generator->spawnDirection, d);
        EXPECT_FALSE(t->generator->turnPlatform[0]) << "the side road has no junction of its own";
        EXPECT_NEAR(t->history->getObjectLocationAngle(ObjectLocation::Center), right ? 90 : 270, 1e-3);
        EXPECT_TRUE(t->history->getTopTurnInfiniteObject(false)) << "the road left behind is the turn chain";

        // These frames move the world 2000 units, far enough for the old road and the untaken side
        // to fall behind and leave their chains.
        for (int i = 0; i < 4000; ++i) t->frame(0.5f);
        EXPECT_FALSE(t->history->getTopTurnInfiniteObject(false)) << "the road left behind was retired";
        EXPECT_FALSE(t->history->getTopInfiniteObject(ObjectLocation::Left, false));
        EXPECT_FALSE(t->history->getTopInfiniteObject(ObjectLocation::Right, false));
        EXPECT_EQ(t->activePieces(), t->chainedPieces());
        expectWholeChain(*t, ObjectLocation::Center);
        const auto platforms =
            Track::chain(t->history->getBottomInfiniteObject(ObjectLocation::Center, false));
        const auto scenery = Track::chain(t->history->getBottomInfiniteObject(ObjectLocation::Center, true));
        // Starts far below any position so that the first platform passes. From then on, each
        // newer platform must lie strictly further along the new heading.
        float along = -1e9f;
        for (InfiniteObject* p : platforms) {
            const Vector3 at = p->transform().position();
            // After a quarter turn the road runs along the x axis, so its platforms share z = 0,
            // where the junction stood when the hero turned.
            EXPECT_NEAR(at.z, 0, 0.01) << "the new road runs across the old";
            EXPECT_GT(Vector3::dot(at, d), along);
            along = Vector3::dot(at, d);
            EXPECT_FALSE(p->destroyOnDeactivation) << "the start-up pieces are gone";
        }
        // The loop below pairs platforms and scenery by index, so chains of different length have
        // to stop the test here.
        ASSERT_EQ(platforms.size(), scenery.size());
        for (size_t i = 0; i < platforms.size(); ++i)
            EXPECT_LT((platforms[i]->transform().position() - scenery[i]->transform().position()).magnitude(),
                      0.01f)
                << "scenery stands beside its platform on the turned road too";
        EXPECT_GE(Vector3::dot(platforms.back()->transform().position(), d),
                  std::sqrt(t->generator->sqrHorizon) - 1);
    }
}

TEST(Generator, ARefusedTurnLeavesTheWorldMovingAsBefore) {
    auto t = Track::Shipped();
    runToJunction(*t);
    // A right turn toward the left road's heading.
    const Vector3 left = t->generator->turnPlatform[0]->transform().right() * -1.0f;
    // The heading belongs to the left road while the flag says right. The zero result alone would
    // not prove the refusal, as an accepted turn right at the junction returns almost the same, so
    // the directions and the junction are checked as well.
    EXPECT_EQ(t->generator->updateSpawnDirection(left, true, true, true), Vector3::zero());
    EXPECT_EQ(t->generator->moveDirection, Vector3::forward());
    EXPECT_EQ(t->generator->spawnDirection, Vector3::forward());
    EXPECT_TRUE(t->generator->turnPlatform[0]);
    InfiniteObject* junction = t->generator->turnPlatform[0].get();
    const float z = junction->transform().position().z;
    const float x = junction->transform().position().x;
    // One more frame proves that movement still uses the old direction: z falls by 1 and x stays,
    // where a turn half taken would shift the track sideways.
    t->frame(1);
    EXPECT_NEAR(junction->transform().position().z, z - 1, 1e-4) << "the world still comes straight on";
    EXPECT_NEAR(junction->transform().position().x, x, 1e-4);
}

TEST(Generator, HeadingsCompareTheShortWayRound) {
    auto t = Track::Shipped();
    runToJunction(*t);
    // The right road's recorded heading just above 0 and a turn just below 360 are the same way.
    t->history->objectLocationAngle[static_cast<int>(ObjectLocation::Right)] = 0.002f;
    const Vector3 nearlyForward = engine::Quaternion::angleAxis(-0.004f, Vector3::up()) * Vector3::forward();
    // Guards the premise: if the angle were reported as -0.004 instead of wrapping below 360, the
    // test would pass without touching the case it is for.
    ASSERT_GT(engine::Quaternion::lookRotation(nearlyForward).eulerAngles().y, 359.99f);
    t->generator->updateSpawnDirection(nearlyForward, true, true, true);
    EXPECT_EQ(t->generator->spawnDirection, nearlyForward) << "accepted";
}

TEST(Generator, ATurnAwayFromAJunctionStopsCountingButNotMoving) {
    auto t = Track::Fixture(fixtureLevel());
    for (int i = 0; i < 10; ++i) t->frame(0.5f);
    // No junction is present, so there is no side road to continue on. The move direction changes
    // all the same, while laying, distance and score stop.
    EXPECT_EQ(t->generator->updateSpawnDirection(Vector3::right(), true, true, false), Vector3::zero());
    EXPECT_TRUE(t->generator->stopObjectSpawns);
    const float distance = t->generator->CurrentMovingDistance;
    const float score = t->data->score;
    InfiniteObject* top = t->history->getTopInfiniteObject(ObjectLocation::Center, false);
    const Vector3 before = top->transform().position();
    for (int i = 0; i < 100; ++i) t->frame(0.5f);
    EXPECT_EQ(t->generator->CurrentMovingDistance, distance);
    EXPECT_EQ(t->data->score, score);
    EXPECT_EQ(t->history->getTopInfiniteObject(ObjectLocation::Center, false), top) << "nothing new is laid";
    // 100 frames of 0.5 carry the track 50 units towards negative x, opposite to the new heading,
    // even though none of it is counted.
    EXPECT_NEAR(top->transform().position().x, before.x - 50, 1e-3) << "the world moves the new way";
    // Until the whole track has gone behind; then the chains are empty, not holding pooled copies.
    t->hero->transform().setRotation(engine::Quaternion::lookRotation(Vector3::right()));
    // Another 1000 units, enough for the newest piece to fall behind as well. With nothing new
    // being laid, both chains must run empty and hold no pointer to a retired copy.
    for (int i = 0; i < 2000; ++i) t->frame(0.5f);
    EXPECT_TRUE(t->activePieces().empty());
    EXPECT_FALSE(t->history->getTopInfiniteObject(ObjectLocation::Center, false));
    EXPECT_FALSE(t->history->getTopInfiniteObject(ObjectLocation::Center, true));
}

TEST(Generator, ARestartLeavesNothingOfThePreviousTrack) {
    auto t = Track::Shipped();
    // Measured with the first start-up track in place. Each later round is compared with this same
    // number, so even one object left behind per restart shows.
    const size_t unpooled = unpooledObjects(*t);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        runToJunction(*t);
        turn(*t, round % 2 == 0);
        for (int i = 0; i < 1500; ++i) t->frame(0.5f);
        InfiniteObject* oldNewest = t->history->getTopInfiniteObject(ObjectLocation::Center, false);
        // Start-up pieces are destroyed when switched off, whereas pooled copies come back. The
        // checks on the holder make sense only for a pooled copy, so the run must have gone beyond
        // the start-up track.
        ASSERT_TRUE(oldNewest && !oldNewest->destroyOnDeactivation);
        // The handle tests false once its object is destroyed, so it can tell a copy returned to
        // its pool from one deleted with the old track; a raw pointer could not.
        engine::Handle<InfiniteObject> holder(oldNewest);

        // The run flow controller's restart.
        t->generator->reset();
        t->generator->readyFromReset();
        ASSERT_TRUE(t->generator->showStartupObjects(false));
        t->generator->CurrentMovingDistance = 0;
        t->hero->transform().setRotation(engine::Quaternion::identity());
        t->generator->spawnObjectRun(true);
        // The counts are taken after a full engine step rather than straight after the calls, so
        // they describe the settled scene.
        t->rt->step(1.0 / 60);

        EXPECT_TRUE(holder) << "the old newest platform went back to its pool";
        EXPECT_FALSE(holder->isActive());
        // A retired piece has to leave the chain's transform tree. Left under a newer piece, it
        // would move with the track or be destroyed together with a start-up parent.
        EXPECT_EQ(holder->transform().parent(), &t->manager->platformParent->transform());
        EXPECT_EQ(t->activePieces(), t->chainedPieces()) << "only the new start-up track is shown";
        EXPECT_EQ(t->chainedPieces().size(), 24u);
        EXPECT_EQ(t->history->getTopInfiniteObject(ObjectLocation::Center, false)->gameObject().name(),
                  "Junction");
        EXPECT_FALSE(t->history->getTopTurnInfiniteObject(false));
        // Entries may stay in the list across a restart, but each must be alive and inactive, or
        // the old track's collidables could still be met on the new one.
        for (const auto& c : t->generator->collidableList) {
            ASSERT_TRUE(c);
            EXPECT_FALSE(c->isActive()) << c->gameObject().name() << " was left on the old track";
        }
        for (const auto& pool : t->manager->objectsPool)
            for (const auto& copy : pool) EXPECT_TRUE(copy) << "pools hold living copies only";
        EXPECT_EQ(unpooledObjects(*t), unpooled)
            << "the old start-up track is gone, the new one in its place";
    }
}

TEST(Generator, ANodeThatEndsWithADesignThatLaysNothingStillEnds) {
    json level = fixtureLevel();
    // A platform index of -1 makes a design that lays nothing. It is appended last, so its index
    // is the new size minus 1.
    level["platformDatas"].push_back(design("gap", -1));
    const int gap = static_cast<int>(level["platformDatas"].size()) - 1;
    // The check refuses such a level, so it is handed to the walk directly.
    auto t = Track::Fixture(fixtureLevel(), 1, {}, smallCatalogue(), false);
    t->level->levelDesign = VXJsonHelper::DeserializeExactNames<LevelDesign>(level.dump()).value();
    auto& nodes = t->level->levelDesign.platformCanvasData.nodes;
    // In both nodes the gap is the final entry, so the step that lays nothing is also the step
    // that must move on to the next node. The scenes lists are kept as long as the platforms
    // lists.
    nodes[0].platforms = {0, gap};
    nodes[0].scenes = {0, 0};
    nodes[1].platforms = {1, gap};
    nodes[1].scenes = {0, 0};
    engine::LogCapture log;
    t->begin();
    for (int i = 0; i < 3000; ++i) t->frame(0.5f);
    EXPECT_TRUE(
        log.contains("Unable to spawn platform. No platforms can be spawned based on the probability rules "
                     "at distance "));
    // This message would mean that the index had run past the node's list, which happens if a
    // failed entry advances the position without ending the node.
    EXPECT_FALSE(log.contains("Culprit is internalIndex")) << "the walk never stays past a node's end";
    ASSERT_TRUE(t->history->getTopInfiniteObject(ObjectLocation::Center, false));
    EXPECT_GE(t->history->getTopInfiniteObject(ObjectLocation::Center, false)->transform().position().z,
              std::sqrt(t->generator->sqrHorizon) - 1)
        << "the track still reaches the horizon after 1500 units";
}

TEST(Generator, AStartUpTrackWhoseRecordsAreNotWholeIsNotLaid) {
    // Two start-up platforms, chained, with records of the right length but only two totals.
    json catalogue = smallCatalogue();
    const int n = 14;
    json persistence = {{"kind", "InfiniteObjectPersistence"},
                        {"objectSpawnIndex", std::vector<int>(3 * n, -1)},
                        {"lastObjectSpawnDistance", std::vector<float>(3 * n, 0)},
                        {"totalDistance", {40, 0}}};
    json older = worldtest::platform("Older", 20);
    older["position"] = {0, 0, -20};
    json newer = worldtest::platform("Newer", 20);
    newer["position"] = {0, 0, 10};
    // The older piece is the child of the newer one, the same shape as a chain laid in play, so
    // the track is refused for its records and not for its structure.
    newer["children"] = json::array({older});
    catalogue["startupObjects"] = {
        {"name", "StartupTrack"},
        {"components", json::array({persistence})},
        {"children", json::array({{{"name", "Scene"}}, {{"name", "Platforms"}, {"children", {newer}}}})}};
    // Capturing has to begin before the fixture is built, as the start-up track is examined while
    // it starts.
    engine::LogCapture log;
    auto t = Track::Fixture(fixtureLevel(), 1, {}, catalogue);
    t->rt->step(1.0 / 60);
    EXPECT_TRUE(log.contains("the start-up track's records hold 0 entries of objectTypeSpawnIndex, not 27"))
        << log.text();
    EXPECT_EQ(engine::GameObject::find("Newer"), nullptr) << "pieces the history does not know are gone";
    EXPECT_EQ(engine::GameObject::find("Older"), nullptr);
    EXPECT_EQ(t->activePieces(), t->chainedPieces());
    InfiniteObject* first = t->history->getBottomInfiniteObject(ObjectLocation::Center, false);
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->transform().position().z, 10, 1e-4) << "the track starts at the origin instead";
}

TEST(Generator, AMissingRecordLaysAPlatformThatExists) {
    json catalogue = smallCatalogue();
    catalogue["templates"]["Platform"] = json::array({worldtest::platform("Only", 20)});
    json level = fixtureLevel();
    // The fixture's designs may name other templates, so all are pointed at the one that is left.
    // The bad index 99 is then the only fault in the level.
    for (auto& d : level["platformDatas"]) d["platformObject"] = 0;
    auto t = Track::Fixture(level, 1, {}, catalogue, false);
    // A node that names a design the document does not have.
    t->level->levelDesign.platformCanvasData.nodes[0].platforms = {0, 99};
    t->level->levelDesign.platformCanvasData.nodes[1].platforms = {99, 0};
    engine::LogCapture log;
    t->begin();
    for (int i = 0; i < 400; ++i) t->frame(0.5f);
    EXPECT_TRUE(log.contains(" Culprit is dataIndex 99"));
    EXPECT_FALSE(log.contains("no template 1")) << "the stand-in is a platform of this catalogue";
    ASSERT_TRUE(t->history->getTopInfiniteObject(ObjectLocation::Center, false));
    EXPECT_GE(t->history->getTopInfiniteObject(ObjectLocation::Center, false)->transform().position().z,
              std::sqrt(t->generator->sqrHorizon) - 1);
}

TEST(Generator, ARetiredSlopeReBasesTheWorldsHeight) {
    // Every platform slopes down by 3; each one retired lifts the world, the hero and the pursuer back.
    json level = fixtureLevel();
    for (auto& d : level["platformDatas"]) d["platformObject"] = 1;
    auto t = Track::Fixture(level);
    const float heroY = t->hero->transform().position().y;
    const float pursuerY = t->pursuer->transform().position().y;
    float lifted = 0;
    for (int i = 0; i < 600; ++i) {
        // A changed oldest piece means that one was retired in this frame. Each counts for 3, on
        // the premise that a step of 0.5 retires no more than one platform.
        InfiniteObject* oldest = t->history->getBottomInfiniteObject(ObjectLocation::Center, false);
        t->frame(0.5f);
        if (t->history->getBottomInfiniteObject(ObjectLocation::Center, false) != oldest) lifted += 3;
    }
    // Without this the height checks would pass trivially on a run in which nothing was retired.
    ASSERT_GT(lifted, 0);
    EXPECT_NEAR(t->hero->transform().position().y, heroY + lifted, 1e-3);
    EXPECT_NEAR(t->pursuer->transform().position().y, pursuerY + lifted, 1e-3);
    const float under =
        t->history->getBottomInfiniteObject(ObjectLocation::Center, false)->transform().position().y;
    // The limit is one platform's drop of 3 plus a small tolerance. If the heights were not
    // corrected, the drop would add up with every platform.
    EXPECT_NEAR(under, 0, 3.01) << "the road under the hero stays near height 0";
}

TEST(Generator, TheMainSceneLaysTheStartUpTrack) {
    engine::Runtime rt(shippedData());
    MainScene::Build();
    // The scene needs a step before the generator can be inspected, because the start-up track is
    // laid as the scene starts running and not by Build() itself.
    rt.step(1.0 / 60);
    InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    ASSERT_TRUE(generator);
    EXPECT_FLOAT_EQ(generator->slotDistance, 2.5f) << "the scene's values come from the catalogue";
    // Positions behind the hero are negative, so a smaller horizon retires pieces later. Above
    // -42.15 a piece could vanish while part of it was still beside or ahead of the hero.
    EXPECT_LT(generator->removeHorizon, -42.15f) << "a retired piece lies wholly behind the hero";
    ASSERT_TRUE(generator->turnPlatform[0]);
    EXPECT_EQ(InfiniteObjectHistory::instance->getTopInfiniteObject(ObjectLocation::Center, false)
                  ->gameObject()
                  .name(),
              "Junction");
}

TEST(Generator, TheLegacyObstacleTableIsReadAndNeverStopsTheWorld) {
    // The table covers an entry with an empty name, which must be dropped, and a platform nested
    // in a Group, which must be found like one at the top level.
    const char* table = R"(<Level>
      <Platform><PlatformName>Road</PlatformName>
        <Obstacles><Obstacle><ObstacleName>Wall</ObstacleName><HeightLevel>2</HeightLevel></Obstacle>
                   <Obstacle><ObstacleName></ObstacleName><HeightLevel>1</HeightLevel></Obstacle></Obstacles>
        <Coins><Coin><CoinName>Line</CoinName><HeightLevel>1</HeightLevel></Coin></Coins></Platform>
      <Group><Platform><PlatformName>Road_B</PlatformName>
        <PowerUps><PowerUp><PowerUpName>Magnet</PowerUpName><HeightLevel>3</HeightLevel></PowerUp></PowerUps>
      </Platform></Group>
    </Level>)";
    // The three inputs are a whole table, one cut off in the middle and no file at all. The cast
    // is needed because a bare nullptr has a type of its own and the list's element type could not
    // be deduced.
    for (const char* text : {table, "<Level><Platform>", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(text ? text : "none");
        engine::LogCapture log;
        // The callback writes the file while the fixture is being set up, so that it is there when
        // the generator's reader looks for it.
        auto t = Track::Fixture(fixtureLevel(), 1, [text](Track& track) {
            if (text) track.folder->write(std::string(ObstaclesXMLReader::ResourceName) + ".xml", text);
        });
        ASSERT_TRUE(t->history->getTopInfiniteObject(ObjectLocation::Center, false)) << "the world started";
        const ObstaclesXMLReader& reader = *t->generator->levelDesignXmlReader;
        // Comparing the pointers is enough, since the loop passes on the very pointer stored in
        // table.
        if (text == table) {
            // Each result is the name and height level joined by #. The entry for Road reaches
            // both Road_A and Road_B, while the one for Road_B reaches only that platform: Road_B
            // gets Line#1 from the first and Magnet#3 from the second, and Road_A has no
            // power-ups.
            EXPECT_EQ(reader.GetObstaclesList("Road_A(Clone)"), (std::vector<std::string>{"Wall#2"}));
            EXPECT_EQ(reader.dictCoins.at("Road_B(Clone)"), (std::vector<std::string>{"Line#1"}));
            EXPECT_EQ(reader.dictPowerUps.at("Road_B(Clone)"), (std::vector<std::string>{"Magnet#3"}));
            EXPECT_TRUE(reader.dictPowerUps.at("Road_A(Clone)").empty());
        } else {
            // Without a readable table the lookup still returns an empty list, so callers need no
            // special case; the log alone tells broken text from a missing file.
            EXPECT_TRUE(reader.GetObstaclesList("Road_A(Clone)").empty());
            EXPECT_TRUE(log.contains(text ? "does not read" : "there is no GD_LevelDesign"));
        }
    }
}
