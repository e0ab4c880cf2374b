#pragma once
// The villain runner's head: it keeps one of a few set distances ahead of the hero (changed over
// transit_time), picks a lane free of obstacles on each platform it enters, and now and then stands
// to taunt the hero. It changes nothing in the run. It lives in a frame on the road at the hero (the
// boss's BossTrack), so its distance and lanes follow the hero's heading after a junction.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "runner/Player/PlayerController.h"
#include "services/EventList.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class AICharacterController;
class GameManager;
class InfiniteObjectGenerator;
class PlatformObject;

class VillainAIController : public engine::Component {
public:
    struct SlotAndEntry {
        SlotPosition slot = SlotPosition::Center;
        bool entry = true;
        int ObstacleCount = 0;
    };

    // Shared by every villain runner.
    static inline bool IsVillainStanding = false;
    static inline float t = 0;

    static constexpr float SafeDistance = 15;
    static constexpr float FarDistance = 60;
    static constexpr float InvisibleDistance = 300;

    // Set in the scene (in the road frame: z ahead of the hero, x across the lanes).
    engine::Vector3 spawnPosition{};
    engine::Vector3 spawnRotation{};
    float visibleDistance = 60;

    float transit_time = 0.5f;
    float currentdistance = 0;
    float prev_distance = 0;
    engine::Handle<PlatformObject> CurrentPlatform;
    engine::Handle<PlatformObject> NextPlatform;
    std::vector<SlotAndEntry> slotwhereyoucango;
    engine::Handle<AICharacterController> charactercontroller;
    engine::Handle<PlayerController> playerController;
    engine::Handle<InfiniteObjectGenerator> infiniteObjectGenerator;
    int platformLayer = 0;
    int obstacleLayer = -1;

    float startTime = 0;
    float pauseTime = 0;
    bool gameActive = false;
    bool bGameOver = false;
    float PlayerVillainDistance = 0;
    int TotalWickedAnimationDone = 0;
    bool isdoingwickedanimation = false;

    void awake() override;
    void update() override;
    void onDestroy() override;

    void startGame();
    void EnableVillain();
    void ResetOnPlayStart();
    void StartInGameWickedAnimation();
    void KeepSafeDistance(float seconds);
    void KeepFarDistance(float seconds);
    void KeepInvisibleDistance(float seconds);
    void ResetVar(bool recalculate);
    void gamePaused(bool paused);
    void EnableDisableSkinMesh(bool) {}

    // The lane to take on a platform whose lanes were analysed into slotwhereyoucango.
    static SlotPosition ChooseLane(SlotPosition current, const std::vector<SlotAndEntry>& lanes);
    // The lanes of a platform's obstacles: entry and count per lane -1, 0, 1.
    static std::vector<SlotAndEntry> AnalyseObstacles(const PlatformObject& platform);

private:
    float distanceToHero() const;
    void FindObstaclePattern(const PlatformObject& platform);
    void setDistance(float from, float to, float seconds);
    engine::Routine DoEnableVillain();
    engine::Routine DoWickedAfterReaching();
    engine::Routine TurnFront();
    engine::Routine KeepVillainStandandDoWickedAnimation(float seconds);

    // Its own stream, as its legs have: the taunt's sound leaves the run's draws as they were.
    engine::RandomGenerator random_{48};
    engine::Handle<GameManager> pauseSource_;
    EventList<bool>::Token pauseToken_ = 0;
};
