/*
 * Small components for trying things out by hand: keyboard cheats, frame counters, a reordering of
 * Hindi text, a logger of JSON trees and a spinning object. They do not call one another and keep
 * their state in their own fields; the cheats reach the game through DataManager and EndGamePanel.
 */
#include "core/DevTools/DevTools.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/Utf8.h"
#include "ui/Panel/EndGamePanel.h"

namespace {

// A stream prints up to six significant digits without trailing zeros, so 2.5 stays "2.5" where
// std::to_string would give "2.500000".
std::string DecimalText(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

void HyperCheat::awake() {
    engine::Log::error(std::to_string(100.0f / 7.0f));
    if (auto* data = gameObject().getComponent<DataManager>()) data->purchaseCharacter(4);
}

void HyperCheat::start() {
    const int seconds = 3600;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    engine::Log::error(text);
}

// Adds up the speed left after each drop of 0.75, divided by 40: 1.5 gives 0.75 / 40 + 0 / 40 =
// 0.01875. A speed of zero or less gives 0.
float HyperCheat::DistanceSum(float speed) {
    float s = speed, t = 0;
    while (s > 0) {
        s -= 0.75f;
        t += s / 40;
    }
    return t;
}

void HyperCheat::update() {
    // The object's own DataManager is preferred to one found elsewhere; with neither, the cheats
    // that need it do nothing.
    DataManager* data = gameObject().getComponent<DataManager>();
    if (!data) data = gameObject().runtime().findObjectOfType<DataManager>();
    if (engine::Input::getKeyDown(engine::KeyCode::Space) && data) {
        const int boxes = data->GetNumOfMysteryBoxCollected();
        engine::Log::info("MysteryBox Added" + std::to_string(boxes));
        data->SetNumOfMysteryBoxCollected(boxes + 1);
    }
    if (engine::Input::getKeyDown(engine::KeyCode::P))
        engine::Log::info("s " + DecimalText(DistanceSum(speed)));
    if (engine::Input::getKeyDown(engine::KeyCode::C) && data)
        data->SetActiveDailyChallengePickedUpWord(data->GetActiveDailyChallengePickedUpWord() + "LlOoIi");
    if (engine::Input::getKeyDown(engine::KeyCode::R))
        if (EndGamePanel* result = EndGamePanel::instance.get()) result->LeaderboardGridObjectsDummy();
}

void FPSDisplayScript::start() {
    timeA = engine::Time::time();
    gameObject().dontDestroyOnLoad();
}

void FPSDisplayScript::update() {
    ++fps;
    // Tested once a frame, so the interval counted is slightly longer than a second.
    if (engine::Time::time() - timeA > 1.0f) {
        lastFPS = fps;
        fps = 0;
        timeA = engine::Time::time();
    }
}

void FPSCounter::awake() {
    gameObject().dontDestroyOnLoad();
    color = engine::Color::white();
}

engine::Routine FPSCounter::FPS(engine::Handle<FPSCounter> self) {
    while (self) {
        const auto frames = engine::Time::frameCount();
        const float started = engine::Time::realtimeSinceStartup();
        co_await engine::waitSeconds(self->frequency);
        if (!self) co_return;
        const float elapsed = engine::Time::realtimeSinceStartup() - started;
        if (elapsed > 0)
            self->FramesPerSec = static_cast<int>(
                std::nearbyint(static_cast<double>(engine::Time::frameCount() - frames) / elapsed));
    }
}

std::string Demo::changeHindiGlyph(const std::string& text) {
    constexpr char32_t vowelSignI = 0x093F;
    std::string out;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(' ', start), text.size());
        std::u32string word = engine::ui::decodeUtf8(std::string_view(text).substr(start, end - start));
        for (size_t i = 1; i + 1 < word.size(); ++i)
            if (word[i] == vowelSignI) std::swap(word[i], word[i - 1]);
        if (start > 0) out += ' ';
        out += engine::ui::encodeUtf8(word);
        start = end + 1;
    }
    return out;
}

void Demo::start() {
    const std::string fixed = changeHindiGlyph(GREETING);
    engine::Log::info(fixed);
    if (auto* label = gameObject().getComponent<engine::ui::Label>()) label->setText(fixed);
}

void DemoJson::start() {
    std::string why;
    const auto tree = engine::parseJson(jsonString, &why);
    if (tree.is_discarded()) {
        engine::Log::warning("DemoJson: not read (" + why + ")");
        return;
    }
    ParseFriendsData(tree);
}

// Goes depth first, logging each node's type before its contents. Numbers, booleans and null leave
// only their type name in the log.
void DemoJson::ParseFriendsData(const nlohmann::json& node) {
    engine::Log::info(std::string("parseJSONData") + node.type_name());
    if (node.is_array()) {
        for (const auto& element : node) ParseFriendsData(element);
    } else if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            engine::Log::info(key);
            ParseFriendsData(value);
        }
    } else if (node.is_string()) {
        engine::Log::info(node.get<std::string>());
    }
}

void Rotate::start() {
    angle = transform().eulerAngles();
}

// The angle is read from the transform only at the start, so a rotation set elsewhere later is
// overwritten here. Scaling by the frame time keeps the pace even: a frame of 0.02 s adds 2.
void Rotate::update() {
    angle.y += 100 * engine::Time::deltaTime();
    transform().setEulerAngles(angle);
}
