#pragma once
// A run's followers on a bare scene: the run flow controller, the power-up manager, a hero held still
// (its own steps off, so a test places it and sets what the camera and the pursuer read of it), the
// pursuer with its clip player and the camera rig with its special camera. Frames are fixed at 1/60 s.
#include <memory>

#include <gtest/gtest.h>

#include "core/Audio/AudioManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "runner/Player/CameraController.h"
#include "runner/Player/ChaseController.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "world/InfiniteObjects/PlatformObject.h"

namespace followers {

constexpr double Frame = 1.0 / 60;

struct Followers {
    std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
    GameManager* game = nullptr;
    PowerUpManager* powerUps = nullptr;
    PlayerController* hero = nullptr;
    PlatformObject* platform = nullptr;
    ChaseController* pursuer = nullptr;
    engine::Animation* pursuerClips = nullptr;
    CameraController* camera = nullptr;
    AudioManager* audio = nullptr;
    engine::Animator* specialAnimator = nullptr;

    Followers() {
        game = &engine::GameObject::create("GameManager").addComponent<GameManager>();
        powerUps = &engine::GameObject::create("PowerUpManager").addComponent<PowerUpManager>();

        engine::GameObject& heroObject = engine::GameObject::create("Hero");
        hero = &heroObject.addComponent<PlayerController>();
        hero->setEnabled(false);
        engine::GameObject& road = engine::GameObject::create("Road");
        platform = &road.addComponent<PlatformObject>();

        engine::GameObject& chase = engine::GameObject::create("Pursuer");
        pursuerClips = &chase.addComponent<engine::Animation>();
        for (const char* clip : {"Run", "Catch", "Snooze"})
            pursuerClips->addClip(engine::AnimationClip(clip, 1));
        engine::GameObject& stick = engine::GameObject::create("Stick");
        stick.transform().setParent(&chase.transform(), false);
        pursuer = &chase.addComponent<ChaseController>();
        pursuer->Dozidezev_Stick = &stick;
        pursuer->spawnPosition = {0, 0, -30};
        pursuer->hiddenDistance = {0, 0, -20};
        pursuer->visibleDistance = {0, 0.1f, -3};
        pursuer->moveSpeed = 0.5f;
        pursuer->rotateSpeed = 4;
        pursuer->smoothMoveTime = 0.02f;
        pursuer->previewDuration = 2;
        pursuer->visibleDuration = 5;

        buildRig();
        rt->step(Frame);
        // The hero wakes at its start pose; these tests keep it at the origin unless they move it.
        hero->transform().setPositionAndRotation(engine::Vector3::zero(), engine::Quaternion::identity());
    }

    void buildRig() {
        engine::GameObject& rig = engine::GameObject::create("Main Camera");
        rig.setTag("MainCamera");
        rig.transform().setPosition({0, 3, -6});
        auto& mainCamera = rig.addComponent<engine::Camera>();
        for (int i = 0; i < AudioManager::SourceCount; ++i) rig.addComponent<engine::AudioSource>();
        audio = &engine::GameObject::create("AudioManager").addComponent<AudioManager>();
        audio->OldMan_Shouting_Accident = engine::AudioClip::create("OldMan_Shouting_Accident", 1.5f);
        engine::GameObject& holder = engine::GameObject::create("SpecialCameraHolder");
        holder.transform().setParent(&rig.transform(), false);
        specialAnimator = &holder.addComponent<engine::Animator>();
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->addFloat("Speed", 1);
        controller->addTrigger("RurarAttack");
        controller->addState("Idle", engine::AnimationClip("Idle", 1, engine::WrapMode::Loop));
        controller->addState("RurarAttack", engine::AnimationClip("RurarAttack", 2));
        controller->addTransition("Idle", "RurarAttack").when("RurarAttack");
        controller->addTransition("RurarAttack", "Idle").exitTime(1);
        specialAnimator->setController(controller);
        engine::GameObject& special = engine::GameObject::create("SpecialCamera");
        special.transform().setParent(&holder.transform(), false);
        auto& specialCamera = special.addComponent<engine::Camera>();
        specialCamera.setEnabled(false);
        engine::GameObject& galaxy = engine::GameObject::create("Galaxy");
        galaxy.setActive(false);

        // Components wake as they are added: the rig's values go in before its controller wakes.
        engine::Runtime::WakeBatch batch(*rt);
        camera = &rig.addComponent<CameraController>();
        camera->cameraModes = {{"Follow",
                                CameraController::CameraStates::LevelBasedFollower,
                                {0, 2.5f, -5},
                                {15, 0, 0},
                                {0, 1, 4},
                                false}};
        camera->levels = {{"Ground", 1.0f, 0, 2.6f}, {"Truck", 0, 2.5f, 5.5f}, {"Rocket", 0, 0, 20}};
        camera->inGamePosition = {0, 2.65f, -5};
        camera->inGameRotation = {15, 0, 0};
        camera->rotationSpeed = 10;
        camera->shakeDuration = 0.5f;
        camera->shakeIntensity = 2;
        camera->defaultCamera = &mainCamera;
        camera->specialCamera = &specialCamera;
        camera->galaxy = &galaxy;
        camera->specialCameraHolder = &holder;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->step(Frame);
    }
    // Frames until the game clock has passed t.
    void until(float t) {
        while (engine::Time::time() <= t) rt->step(Frame);
    }

    // The hero stands on a platform whose top is at height, on a slope or not.
    void standOn(float height, PlatformSlope slope = PlatformSlope::None) {
        platform->transform().setPosition({0, height, 0});
        platform->slope = slope;
        hero->platformObject = platform;
    }

    void startRun() {
        camera->SetReferences();
        camera->startGame(false);
        pursuer->startGame();
        pursuer->ApplyRunAnimation();
        game->shouldPlayerRun = true;
        game->gameActive = true;
    }

    // The run flow's own pause: game time stands still behind it, while frames go on.
    void pause(bool paused) {
        game->_gamePaused = paused;
        game->onPauseGame.Invoke(paused);
        EXPECT_EQ(engine::Time::timeScale(), paused ? 0 : 1) << "a real pause";
    }
};

} // namespace followers
