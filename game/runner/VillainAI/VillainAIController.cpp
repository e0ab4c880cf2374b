/*
 * Controls how far ahead of the hero the villain runs, how he stops to taunt and which lane he
 * takes. The distance methods record a goal and a time, and update eases his local z towards it
 * frame by frame. The taunts are named routines that wait out such a move and then have
 * AICharacterController strike the pose; the in-game one also sends him off again.
 * ResetOnPlayStart clears what an earlier run left, and startGame supplies the hero handle that
 * the measurements use.
 */
#include "runner/VillainAI/VillainAIController.h"

#include <algorithm>
#include <cmath>

#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "runner/Boss/BossTrack.h"
#include "runner/VillainAI/AICharacterController.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteObjects/ObstacleObject.h"
#include "world/InfiniteObjects/PlatformObject.h"

void VillainAIController::awake() {
    transform().setLocalPosition(spawnPosition);
    transform().setLocalRotation(engine::Quaternion::euler(spawnRotation));
    platformLayer = engine::LayerMask::getMask({"Platform", "PlatformJump", "Floor"});
    obstacleLayer = engine::LayerMask::nameToLayer("Obstacle");
    // With the three equal, update has no change to carry out.
    currentdistance = prev_distance = visibleDistance;
    charactercontroller = gameObject().getComponent<AICharacterController>();
}

void VillainAIController::onDestroy() {
    if (GameManager* game = pauseSource_.get(); game && pauseToken_ != 0)
        game->onPauseGame.Remove(pauseToken_);
    pauseToken_ = 0;
}

void VillainAIController::startGame() {
    playerController = PlayerController::instance;
    infiniteObjectGenerator = InfiniteObjectGenerator::instance;
    startTime = engine::Time::time();
    gameActive = true;
    bGameOver = false;
    GameManager* game = GameManager::instance.get();
    // The token check keeps a single subscription however often startGame is called.
    if (game && pauseToken_ == 0) {
        pauseSource_ = game;
        pauseToken_ = game->onPauseGame.Add([self = engine::Handle<VillainAIController>(this)](bool paused) {
            if (VillainAIController* villain = self.get()) villain->gamePaused(paused);
        });
    }
}

void VillainAIController::gamePaused(bool paused) {
    if (paused) pauseTime = engine::Time::time();
    setEnabled(!paused);
}

// ---- distances ----------------------------------------------------------------------------------------

float VillainAIController::distanceToHero() const {
    const PlayerController* hero = playerController.get();
    // A straight line, so lane and height count too: 4 ahead and 3 aside gives 5. Without a hero
    // the last eased value is used.
    return hero ? engine::Vector3::distance(transform().position(), hero->transform().position())
                : currentdistance;
}

// One change at a time: a new one starts its progress over.
void VillainAIController::setDistance(float from, float to, float seconds) {
    // update eases from prev_distance to visibleDistance: 20 to 60 in 4 seconds stands at 30 after
    // 1 second. The change runs for as long as currentdistance differs from visibleDistance.
    t = 0;
    transit_time = seconds;
    prev_distance = from;
    currentdistance = from;
    visibleDistance = to;
}

void VillainAIController::KeepSafeDistance(float seconds) {
    setDistance(currentdistance, SafeDistance, seconds);
}

void VillainAIController::KeepFarDistance(float seconds) {
    // Measured afresh, because a villain who has been standing is no longer at the eased distance.
    setDistance(distanceToHero(), FarDistance, seconds);
}

void VillainAIController::KeepInvisibleDistance(float seconds) {
    setDistance(prev_distance, InvisibleDistance, seconds);
}

void VillainAIController::ResetVar(bool recalculate) {
    t = 0;
    if (recalculate) currentdistance = distanceToHero();
    // Equal values cancel a change in progress and leave the villain at the distance he has.
    visibleDistance = prev_distance = currentdistance;
}

// ---- the run's start --------------------------------------------------------------------------------

void VillainAIController::ResetOnPlayStart() {
    // A sequence of the last run that had not played out must not reach into this one.
    for (const char* routine :
         {"EnableVillain", "KeepVillainStandandDoWickedAnimation", "DoWickedAfterReaching", "TurnFront"})
        stopRoutine(routine);
    if (const GameManager* game = GameManager::instance.get())
        for (const auto& object : game->m_NarationShambhala)
            if (engine::GameObject* o = object.get()) o->setActive(true);
    // Set before ResetVar, which measures from the new position.
    transform().setLocalPosition(spawnPosition);
    ResetVar(true);
    const DataManager* data = DataManager::instance.get();
    // In the tutorial DoEnableVillain schedules a taunt without raising this count, so the count
    // starts at 1.
    TotalWickedAnimationDone = data && data->getTutorialState() ? 1 : 0;
    isdoingwickedanimation = false;
    if (AICharacterController* legs = charactercontroller.get()) legs->TurnFront();
}

void VillainAIController::EnableVillain() {
    // Routine names have to match the list in ResetOnPlayStart, or a leftover sequence could run
    // on into the next run.
    startRoutine("EnableVillain", DoEnableVillain());
}

engine::Routine VillainAIController::DoEnableVillain() {
    co_await engine::waitSeconds(1.5f);
    if (const GameManager* game = GameManager::instance.get())
        for (const auto& object : game->m_NarationShambhala)
            if (engine::GameObject* o = object.get()) o->setActive(false);
    const DataManager* data = DataManager::instance.get();
    if (data && data->getTutorialState()) {
        // prev_distance is not set here, so the move begins from the value already there. Its 6
        // seconds match the wait of the routine below, so the taunt comes as the villain reaches
        // 300.
        t = 0;
        transit_time = 6;
        visibleDistance = 300;
        startRoutine("KeepVillainStandandDoWickedAnimation", KeepVillainStandandDoWickedAnimation(6));
    } else {
        KeepFarDistance(2);
    }
}

// ---- the taunt --------------------------------------------------------------------------------------

void VillainAIController::StartInGameWickedAnimation() {
    ++TotalWickedAnimationDone;
    isdoingwickedanimation = true;
    // Has to come before the routine starts, which takes its wait from transit_time.
    KeepFarDistance(4);
    startRoutine("DoWickedAfterReaching", DoWickedAfterReaching());
}

engine::Routine VillainAIController::DoWickedAfterReaching() {
    // The whole sequence takes 4 seconds to move out, 2 to taunt, 0.3 to turn and 2 more to move
    // out again.
    co_await engine::waitSeconds(transit_time);
    const PlayerController* hero = playerController.get();
    // Active wings silence only the voice; the pose still plays.
    if (!(hero && hero->ActivateWings)) {
        const DataManager* data = DataManager::instance.get();
        if (data && data->getSFXState() && AudioManager::_playSound)
            if (AudioManager* audio = AudioManager::instance.get()) {
                const engine::RandomScope own(random_);
                audio->playSoundEffect(SoundEffects::Rezudaza_Taunt);
            }
    }
    engine::Log::info("Villain runner: stands and taunts the hero");
    if (AICharacterController* legs = charactercontroller.get()) legs->StartWickedAnimation(true);
    co_await engine::waitSeconds(2);
    startRoutine("TurnFront", TurnFront());
    isdoingwickedanimation = false;
}

engine::Routine VillainAIController::TurnFront() {
    // This clears IsVillainStanding, so he moves with his frame again during the turn. The
    // distance, changed by the stand, is measured after it.
    if (AICharacterController* legs = charactercontroller.get()) legs->TurnFront();
    co_await engine::waitSeconds(0.3f);
    isdoingwickedanimation = false;
    ResetVar(true);
    KeepFarDistance(2);
}

engine::Routine VillainAIController::KeepVillainStandandDoWickedAnimation(float seconds) {
    co_await engine::waitSeconds(seconds);
    engine::Log::info("Villain runner: stands and taunts the hero");
    // No turn is started after this taunt; the stance lasts until a later call on the legs clears
    // the flag.
    if (AICharacterController* legs = charactercontroller.get()) legs->StartWickedAnimation(true);
}

// ---- lanes --------------------------------------------------------------------------------------------

std::vector<VillainAIController::SlotAndEntry>
VillainAIController::AnalyseObstacles(const PlatformObject& platform) {
    // A lane's index is its slot plus one, from Left (-1) at 0 to Right (1) at 2; ChooseLane
    // relies on this order.
    std::vector<SlotAndEntry> lanes = {
        {SlotPosition::Left, true, 0}, {SlotPosition::Center, true, 0}, {SlotPosition::Right, true, 0}};
    for (const auto& data : platform.m_ObstacledataList) {
        const ObstacleObject* obstacle = data.m_obstacle.get();
        if (!obstacle) continue;
        // Indices 1 to 6 are two rows of three, left to right: 5 gives (5 - 1) % 3 = 1, the
        // centre.
        const int index = obstacle->PositionIndex;
        // The first two rows decide whether a lane can be entered at all.
        if (index >= 1 && index <= 6 && obstacle->m_obstacletype == ObstacleType::MUST_AVOID)
            lanes[static_cast<size_t>((index - 1) % 3)].entry = false;
        const int lane = obstacle->currentslot();
        ++lanes[static_cast<size_t>(lane + 1)].ObstacleCount;
    }
    return lanes;
}

// Prefers the current lane if empty, then an empty neighbour (left before right), then the current
// lane if it can be entered, and last another open lane. From a closed Left, with one obstacle in
// an open centre and none on the right, the empty lane is no neighbour, so the choice is the
// centre.
SlotPosition VillainAIController::ChooseLane(SlotPosition current, const std::vector<SlotAndEntry>& lanes) {
    const int c = static_cast<int>(current);
    const auto at = [&lanes](int lane) -> const SlotAndEntry& {
        return lanes[static_cast<size_t>(lane + 1)];
    };
    if (lanes.size() != 3 || at(c).ObstacleCount == 0) return current;
    for (int lane = -1; lane <= 1; ++lane)
        if (std::abs(lane - c) == 1 && at(lane).ObstacleCount == 0) return static_cast<SlotPosition>(lane);
    if (at(c).entry) return current;
    // The current lane is closed here, so at most two are open. A single one is taken even from
    // two lanes away.
    std::vector<int> open;
    for (int lane = -1; lane <= 1; ++lane)
        if (at(lane).entry) open.push_back(lane);
    if (open.size() == 1) return static_cast<SlotPosition>(open[0]);
    if (open.size() == 2)
        for (int lane : open)
            if (std::abs(lane - c) == 1) return static_cast<SlotPosition>(lane);
    return current;
}

void VillainAIController::FindObstaclePattern(const PlatformObject& platform) {
    slotwhereyoucango = AnalyseObstacles(platform);
    AICharacterController* legs = charactercontroller.get();
    if (!legs) return;
    legs->changeSlots(ChooseLane(legs->getCurrentSlotPosition(), slotwhereyoucango));
}

// ---- the frame --------------------------------------------------------------------------------------

void VillainAIController::update() {
    engine::Transform* frame = transform().parent();
    // The frame moves first, so the ray and the hero's place in the frame are taken after its
    // step.
    if (frame) BossTrack::Follow(*frame);

    engine::RaycastHit hit;
    PlatformObject* platform = nullptr;
    // Starting one unit above the villain's position lets the ray hit a surface level with it.
    if (engine::Physics::raycast(transform().position() + transform().up(), -transform().up(), hit,
                                 engine::Infinity, platformLayer))
        if (engine::Collider* c = hit.collider.get())
            platform = c->gameObject().getComponent<PlatformObject>();
    CurrentPlatform = platform;
    if (platform) {
        engine::Transform* parent = platform->transform().parent();
        // A platform's parent is taken as the next one. On A with parent B, B is stored; reaching
        // B runs the lane choice once, then B's own parent is stored and further frames on B no
        // longer match.
        PlatformObject* ahead = parent ? parent->gameObject().getComponent<PlatformObject>() : nullptr;
        if (platform == NextPlatform.get() && platform != ahead) FindObstaclePattern(*platform);
        NextPlatform = ahead;
    }

    engine::Vector3 local = transform().localPosition();
    // With no change running, local z is not recomputed and the villain keeps his place in the
    // frame.
    if (currentdistance != visibleDistance) {
        t += engine::Time::deltaTime() / transit_time;
        currentdistance = prev_distance + std::clamp(t, 0.0f, 1.0f) * (visibleDistance - prev_distance);
        if (t > 1) {
            t = 0;
            // Assigning the goal itself makes the two values exactly equal, which ends the change.
            currentdistance = prev_distance = visibleDistance;
        }
        float heroAhead = 0;
        if (const PlayerController* hero = playerController.get()) {
            const engine::Vector3 at = hero->transform().position();
            heroAhead = frame ? frame->inverseTransformPoint(at).z : at.z;
        }
        local.z = heroAhead + currentdistance;
    }
    // Taking off the track's Delta keeps a standing villain from being carried along with his
    // frame.
    if (IsVillainStanding) local -= BossTrack::Delta(transform());
    transform().setLocalPosition(local);
    PlayerVillainDistance = distanceToHero();
}
