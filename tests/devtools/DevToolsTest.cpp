// The developer cheats and diagnostics of a developer build, on the letter keys of the engine's input.
#include <gtest/gtest.h>

#include <memory>

#include "core/Data/DataManager.h"
#include "core/DevTools/DevTools.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/ui/Label.h"
#include "ui/InterfaceLayout.h"
#include "ui/Panel/EndGamePanel.h"

namespace {

class DevToolsTest : public ::testing::Test {
protected:
    // The body runs after the member initialisers, so keys already exists here although it is
    // declared after the runtime.
    DevToolsTest() { rt.input().setSource(keys); }
    // Feeds one key and steps one frame, so a component's reaction can be checked as soon as this
    // returns.
    void Press(engine::KeyCode key) {
        keys->key(key);
        rt.step(0.1);
    }
    // Declared before the runtime, so capturing starts before the runtime is built and ends after
    // it is destroyed.
    engine::LogCapture logs;
    engine::Runtime rt;
    std::shared_ptr<engine::ScriptedTouchSource> keys = std::make_shared<engine::ScriptedTouchSource>();
};

TEST_F(DevToolsTest, LetterKeysMapBothCases) {
    EXPECT_EQ(engine::letterKey('a'), engine::KeyCode::A);
    EXPECT_EQ(engine::letterKey('P'), engine::KeyCode::P);
    EXPECT_EQ(engine::letterKey('z'), engine::KeyCode::Z);
    // A character that is no letter falls back to Escape instead of failing.
    EXPECT_EQ(engine::letterKey('1'), engine::KeyCode::Escape);
}

TEST_F(DevToolsTest, HyperCheatKeys) {
    engine::GameObject& object = engine::GameObject::create("Cheats");
    DataManager& data = object.addComponent<DataManager>();
    object.addComponent<HyperCheat>();
    rt.step(0.1);
    EXPECT_TRUE(logs.contains("14.285714"));
    EXPECT_TRUE(logs.contains("01:00:00"));

    // Read before the press because the log line shows the count before the addition: starting
    // from 0 it would end in 0 while the stored count becomes 1.
    const int boxes = data.GetNumOfMysteryBoxCollected();
    Press(engine::KeyCode::Space);
    EXPECT_TRUE(logs.contains("MysteryBox Added" + std::to_string(boxes)));
    EXPECT_EQ(data.GetNumOfMysteryBoxCollected(), boxes + 1);

    Press(engine::KeyCode::P);
    EXPECT_TRUE(logs.contains("s 1.53125"));
    EXPECT_FLOAT_EQ(HyperCheat::DistanceSum(10), 1.53125f);

    // Emptied first, so the letters found afterwards must have come from key C.
    data.SetActiveDailyChallengePickedUpWord("");
    Press(engine::KeyCode::C);
    EXPECT_EQ(data.GetActiveDailyChallengePickedUpWord(), "LlOoIi");
    Press(engine::KeyCode::R); // no result screen: nothing to fill
}

TEST_F(DevToolsTest, KeyRFillsTheResultScreensBoardWithTwoDummyRows) {
    engine::GameObject::create("Cheats").addComponent<HyperCheat>();
    // The kinds are defined before the row template is read, since its parts name the kind Label.
    InterfaceLayout::DefineKinds();
    engine::GameObject& screen = engine::GameObject::create("EndGame");
    engine::GameObject& grid = engine::GameObject::create("Grid");
    grid.transform().setParent(&screen.transform());
    auto& panel = screen.addComponent<EndGamePanel>();
    panel.leaderboardGrid = &grid;
    panel.Friends_gameObject = std::make_shared<const engine::Template>(
        engine::Template::fromJson(engine::parseJson<engine::TemplateJson>(R"({"name": "Row", "children": [
            {"name": "Name", "components": [{"kind": "Label"}]},
            {"name": "Score", "components": [{"kind": "Label"}]},
            {"name": "Rank", "components": [{"kind": "Label"}]},
            {"name": "Picture"}, {"name": "Highlight"}]})")));
    rt.step(0.1);
    Press(engine::KeyCode::R);
    const auto& rows = grid.transform().children();
    ASSERT_EQ(rows.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // Finds a part by its position, so the indexes 0, 1 and 2 rely on the template listing
        // Name, Score and Rank in that order.
        const auto label = [&](size_t part) {
            return rows[i]->children()[part]->gameObject().getComponent<engine::ui::Label>()->text();
        };
        EXPECT_EQ(label(0), "Dummy Name");
        EXPECT_EQ(label(1), "1000");
        // Ranks count from 1 while rows count from 0, and each row sits 100 units below the one
        // before: rank 1 at y 0, rank 2 at y -100.
        EXPECT_EQ(label(2), std::to_string(i + 1));
        EXPECT_EQ(rows[i]->localPosition().y, -100.0f * static_cast<float>(i));
    }
}

TEST_F(DevToolsTest, TheVowelSignMovesBeforeItsConsonantInsideAWord) {
    // Each of these characters takes three bytes, so the function has to swap whole characters;
    // moving single bytes would break the text.
    const std::string ka = "\xE0\xA4\x95", i = "\xE0\xA4\xBF", ta = "\xE0\xA4\xA4";
    EXPECT_EQ(Demo::changeHindiGlyph(ta + ka + i + ta), ta + i + ka + ta);
    EXPECT_EQ(Demo::changeHindiGlyph(ka + i), ka + i) << "last character: unchanged";
    // The sign that opens the first word has no consonant before it and stays put, while the one
    // in the second word still moves, so a space does not end the work.
    EXPECT_EQ(Demo::changeHindiGlyph(i + ka + " " + ta + ka + i + ta), i + ka + " " + ta + i + ka + ta);

    engine::GameObject& object = engine::GameObject::create("Demo");
    auto& label = object.addComponent<engine::ui::Label>();
    object.addComponent<Demo>();
    rt.step(0.1);
    EXPECT_EQ(label.text(), Demo::changeHindiGlyph(Demo::GREETING));
    // Makes the check above meaningful: the greeting does contain a sign that moves, so an
    // untouched label could not pass.
    EXPECT_NE(label.text(), Demo::GREETING);
}

TEST_F(DevToolsTest, DiagnosticsCountFramesAndWalkJson) {
    engine::GameObject& object = engine::GameObject::create("Diagnostics");
    auto& display = object.addComponent<FPSDisplayScript>();
    auto& rotate = object.addComponent<Rotate>();
    auto& json = object.addComponent<DemoJson>();
    // An array holding an object and a bare number, so the walk meets both kinds of container and
    // plain values. It is set before the first step.
    json.jsonString = R"([{"name":"Ada"},3])";
    for (int frame = 0; frame < 12; ++frame) rt.step(0.1);
    // Start and the first update share the first frame: twelve updates of 0.1 s each.
    EXPECT_EQ(display.lastFPS, 12);
    // Twelve steps of 0.1 s are 1.2 s, so 120 degrees means 100 degrees a second; the tolerance
    // takes up the rounding of the summed steps.
    EXPECT_NEAR(rotate.angle.y, 120.0f, 0.5f);
    EXPECT_TRUE(logs.contains("parseJSONDataarray"));
    EXPECT_TRUE(logs.contains("Ada"));
    AutoTestScenarioSO scenarios;
    EXPECT_STREQ(AutoTestScenarioSO::AssetPath, "AutoTestTool/AutoTestScenarioSO");
    EXPECT_TRUE(scenarios.AutoTestScenarios.empty());
}

} // namespace
