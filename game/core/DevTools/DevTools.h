#pragma once
// Developer cheats and diagnostics, built only into developer builds (RUNNER_DEV_TOOLS). Nothing in
// the game calls them; they act only when a scene carries them.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

class InfiniteObjectManager;
struct MileStoneRewards;

// Keyboard cheats: space adds a mystery box, p prints the distance sum, c completes the daily word.
class HyperCheat : public engine::Component {
public:
    InfiniteObjectManager* inf = nullptr;
    float speed = 10;

    void awake() override;
    void start() override;
    void update() override;
    // The sum the p key prints: s falls by 0.75 per step from speed, t gathers s / 40.
    static float DistanceSum(float speed);
};

// Holds a list for inspection in the scene; no behaviour.
class ItemPartCheat : public engine::Component {
public:
    std::vector<const MileStoneRewards*> CharacterAdonsCollectionList;
};

// Frames per second over each second; shown by the immediate-mode pass (state only here).
class FPSDisplayScript : public engine::Component {
public:
    float timeA = 0;
    int fps = 0;
    int lastFPS = 0;
    std::string textStyle;

    void start() override;
    void update() override;
};

class FPSCounter : public engine::Component {
public:
    float frequency = 0.5f;
    int FramesPerSec = 0;
    engine::Color color;

    void awake() override;
    // Started by whoever uses the component.
    static engine::Routine FPS(engine::Handle<FPSCounter> self);
};

// The Devanagari vowel-sign I demo.
class Demo : public engine::Component {
public:
    static constexpr const char* GREETING =
        "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87 "
        "\xE0\xA4\xA6\xE0\xA5\x81\xE0\xA4\xA8\xE0\xA4\xBF\xE0\xA4\xAF\xE0\xA4\xBE";
    void start() override;
    // In each word, a U+093F that is neither first nor last changes places with the character before it.
    static std::string changeHindiGlyph(const std::string& text);
};

class DemoJson : public engine::Component {
public:
    std::string jsonString;
    void start() override;
    static void ParseFriendsData(const nlohmann::json& node);
};

class Rotate : public engine::Component {
public:
    engine::Vector3 angle;
    void start() override;
    void update() override;
};

struct AutoTestScenario {
    std::string ClassName;
    std::string MethodName;
    float WaitTime = 0;
    bool isOneTimeStep = false;
};

struct AutoTestScenarioSO {
    static constexpr const char* AssetPath = "AutoTestTool/AutoTestScenarioSO";
    std::vector<AutoTestScenario> AutoTestScenarios;
};
