#pragma once
// A running hero for the hero's tests: the shipped character on the shipped track, on the fixed-step
// runtime, with the run flags a run sets. Scripted presses call the hero's commands between frames,
// as the input controller's frame step does.
#include <memory>

#include <gtest/gtest.h>

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "runner/Characters/CharacterTemplates.h"
#include "runner/Player/ChaseController.h"
#include "runner/Player/PlayerAnimation.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "support/DataFolder.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/WorldScene.h"

namespace herotest {

constexpr double Frame = 1.0 / 60;

struct Hero {
    std::unique_ptr<engine::Runtime> rt;
    DataManager* data = nullptr;
    GameManager* game = nullptr;
    PowerUpManager* powerUps = nullptr;
    PlayerController* hero = nullptr;
    PlayerAnimation* animation = nullptr;
    engine::Animator* animator = nullptr;
    InfiniteObjectGenerator* generator = nullptr;

    static engine::RuntimeSettings shippedData(uint64_t seed) {
        engine::RuntimeSettings s;
        s.dataFolder = std::string(RUNNER_SOURCE_DIR) + "/data";
        s.seed = seed;
        return s;
    }

    // The shipped first character, set up as the run flow does: spawned, init, paused handler, reset.
    static std::unique_ptr<Hero> Shipped(uint64_t seed = 1, int character = 0) {
        auto h = std::make_unique<Hero>();
        h->rt = std::make_unique<engine::Runtime>(shippedData(seed));
        h->data = &engine::GameObject::create("DataManager").addComponent<DataManager>();
        h->data->setTutorialState(false);
        h->game = &engine::GameObject::create("GameManager").addComponent<GameManager>();
        h->powerUps = &engine::GameObject::create("PowerUpManager").addComponent<PowerUpManager>();
        WorldScene::Build();
        h->generator = InfiniteObjectGenerator::instance.get();
        auto templates = CharacterTemplates::Current();
        EXPECT_EQ(templates->characters.size(), 5u);
        engine::GameObject& object = engine::instantiate(*templates->characters.at(character));
        h->hero = object.getComponent<PlayerController>();
        h->animation = object.getComponent<PlayerAnimation>();
        h->animator = object.getComponent<engine::Animator>();
        // The first frame lays the start-up track.
        h->rt->step(Frame);
        h->hero->init();
        h->hero->RegisterPauseEvent();
        return h;
    }

    // A run starts: the generator takes the hero, the hero is reset and runs.
    void startRun() {
        generator->startGame();
        hero->reset();
        hero->EnableDisablePlayer(true);
        hero->startGame();
        hero->Run();
        game->shouldPlayerRun = true;
        game->gameActive = true;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->step(Frame);
    }
    // A few frames: the hero, reset to the entry pose below the road, stands on it.
    void settle() { frames(5); }
    engine::Vector3 position() const { return hero->transform().position(); }
};

} // namespace herotest
