/*
 * Exercises the press path that buttons, toggles and the device's back key go through. A press
 * either reaches the handlers on the object, in component order, or is refused with a result that
 * names the reason. Most tests use a small screen whose commands count their presses, so a refusal
 * can be checked by its result and by the lack of an effect. Toggles add state and groups on top
 * of the same press, and the root adds lookup by path or name and the back handler.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "SmallScreen.h"
#include "engine/Log.h"

using namespace engine;
using uitest::Command;
using uitest::SmallScreen;

namespace {

// Derives its exception from std::exception, so the text boom can be read from it and looked for
// in the log.
struct Throws : Component, ui::ClickHandler {
    void onClick() override { throw std::runtime_error("boom"); }
};

} // namespace

TEST(UIPress, RoutesToHandlersInComponentOrder) {
    // Declared before the runtime and so destroyed after it: the commands and the button's handler
    // refer to it for as long as they exist.
    std::vector<std::string> journal;
    Runtime rt;
    auto& go = GameObject::create("Btn");
    go.addComponent<Command>(8, "Pause", &journal);
    // The handler writes to the same journal as the commands, so its place between them shows the
    // order across different component types.
    go.addComponent<ui::Button>().setHandler("local", [&] { journal.push_back("button"); });
    go.addComponent<Command>(86, "LapNotification", &journal);

    EXPECT_EQ(ui::press(go), ui::PressResult::Pressed);
    EXPECT_EQ(journal, (std::vector<std::string>{"Pause", "button", "LapNotification"}));
    // A disabled command component does not hear the press; the others do.
    go.getComponents<Command>()[0]->setEnabled(false);
    journal.clear();
    EXPECT_EQ(ui::press(go), ui::PressResult::Pressed);
    EXPECT_EQ(journal, (std::vector<std::string>{"button", "LapNotification"}));
}

TEST(UIPress, RefusesWhatCannotBePressed) {
    Runtime rt;
    SmallScreen s;
    auto* store = s.store->getComponent<Command>();
    auto* play = s.play->getComponent<ui::Button>();

    // The interactive flag.
    EXPECT_EQ(ui::press(*s.store), ui::PressResult::NotPressable);
    // A refusal must also keep the press from the command on the same object, not just return a
    // different result.
    EXPECT_EQ(store->presses, 0);
    // setIsEnabled is the interactive flag, while setEnabled, used on Play below, switches the
    // component itself. Both refuse with NotPressable.
    s.store->getComponent<ui::Button>()->setIsEnabled(true);
    EXPECT_EQ(ui::press(*s.store), ui::PressResult::Pressed);
    EXPECT_EQ(store->presses, 1);

    // The button component off: visible, not pressable.
    play->setEnabled(false);
    EXPECT_EQ(ui::press(*s.play), ui::PressResult::NotPressable);
    play->setEnabled(true);

    // Hidden through a parent.
    s.menu->setActive(false);
    // Play itself is still switched on; its hidden parent is enough to make it Inactive.
    EXPECT_EQ(ui::press(*s.play), ui::PressResult::Inactive);
    s.menu->setActive(true);
    EXPECT_EQ(ui::press(*s.play), ui::PressResult::Pressed);
    // Of the three presses on Play, two were refused, so one is counted.
    EXPECT_EQ(s.playCommand->presses, 1);

    // A label takes no presses; a missing object is reported as such.
    EXPECT_EQ(ui::press(s.menu->transform().find("Title")->gameObject()), ui::PressResult::NoReceiver);
    // A null pointer is an accepted argument, so the result of a failed lookup can be passed
    // straight in.
    EXPECT_EQ(ui::press(nullptr), ui::PressResult::NotFound);
}

TEST(UIPress, PressButtonByPathOrName) {
    Runtime rt;
    SmallScreen s;
    auto& root = *s.root->getComponent<ui::UIRoot>();
    LogCapture log;

    EXPECT_EQ(root.pressButton("MainMenu/Play"), ui::PressResult::Pressed);
    EXPECT_EQ(root.pressButton("Play"), ui::PressResult::Pressed); // found below the root by name
    // One press by path and one by bare name, both reaching the same button.
    EXPECT_EQ(s.playCommand->presses, 2);
    EXPECT_EQ(root.pressButton("MainMenu/Nope"), ui::PressResult::NotFound);
    EXPECT_EQ(root.pressButton("Settings/Back"), ui::PressResult::Inactive);
    EXPECT_TRUE(log.contains("ui: press Settings/Back refused: inactive")) << log.text();

    // A bare name prefers the active object when a hidden one comes first.
    auto& hiddenPlay = uitest::child(*s.settings, "Play");
    // Puts the hidden Play ahead of the visible one at both levels, so a search that took the
    // first match would return the wrong object.
    hiddenPlay.transform().setAsFirstSibling();
    s.settings->transform().setAsFirstSibling();
    hiddenPlay.addComponent<ui::Button>();
    EXPECT_EQ(root.findObject("Play"), s.play);
    s.menu->setActive(false);
    // With the menu hidden too, neither match is active and the search falls back to the first one
    // in order.
    EXPECT_EQ(root.findObject("Play"), &hiddenPlay);
}

TEST(UIPress, ThrowingHandlerIsLoggedAndOthersStillRun) {
    Runtime rt;
    LogCapture log;
    auto& go = GameObject::create("Btn");
    go.addComponent<ui::Button>();
    // Sits between the button and the command, so the command's count of 1 shows that the press
    // went on after the exception. The result stays Pressed in spite of it.
    go.addComponent<Throws>();
    auto& after = go.addComponent<Command>(1, "StartGame");
    EXPECT_EQ(ui::press(go), ui::PressResult::Pressed);
    EXPECT_EQ(after.presses, 1);
    EXPECT_TRUE(log.contains("ui: press on Btn failed: boom")) << log.text();
}

TEST(UIPress, DisabledLookFollowsInteractiveFlag) {
    Runtime rt;
    auto& go = GameObject::create("Confirm");
    auto& sprite = go.addComponent<ui::Sprite>();
    auto& button = go.addComponent<ui::Button>();
    const Color normal{1, 1, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    // The button is never handed the sprite; it recolours the one on its own object, and does so
    // at once, without a frame step.
    button.setStateColors(normal, grey);
    button.setIsEnabled(false);
    EXPECT_EQ(sprite.color(), grey);
    button.setIsEnabled(true);
    EXPECT_EQ(sprite.color(), normal);
}

TEST(UIToggle, PressFlipsAndGroupsAreExclusive) {
    Runtime rt;
    auto& a = GameObject::create("English").addComponent<ui::Toggle>();
    auto& b = GameObject::create("Arabic").addComponent<ui::Toggle>();
    auto& solo = GameObject::create("Tutorial").addComponent<ui::Toggle>();
    // Toggles with the same group number exclude each other. The toggle called solo gets no group,
    // so it can be switched off by pressing it again.
    a.setGroup(1);
    b.setGroup(1);
    std::vector<std::string> changes;
    a.onChange().add([&](bool v) { changes.push_back(std::string("a=") + (v ? "1" : "0")); });
    b.onChange().add([&](bool v) { changes.push_back(std::string("b=") + (v ? "1" : "0")); });

    EXPECT_EQ(ui::press(a.gameObject()), ui::PressResult::Pressed);
    EXPECT_EQ(ui::press(b.gameObject()), ui::PressResult::Pressed);
    EXPECT_TRUE(b.value());
    EXPECT_FALSE(a.value());
    ui::press(b.gameObject()); // the one that is on stays on
    EXPECT_TRUE(b.value());
    // Pressing b first switches a off and then b on, and the handlers run in that order. The
    // second press on b changes nothing, so it adds no entry.
    EXPECT_EQ(changes, (std::vector<std::string>{"a=1", "a=0", "b=1"}));

    ui::press(solo.gameObject());
    ui::press(solo.gameObject());
    EXPECT_FALSE(solo.value());
    solo.setEnabled(false);
    EXPECT_EQ(ui::press(solo.gameObject()), ui::PressResult::NotPressable);
    // Setting without notifying (a screen restoring a saved value) runs no handler.
    a.setValue(true, false);
    // Still three entries: neither a coming on nor any effect on b was reported.
    EXPECT_EQ(changes.size(), 3u);
}

TEST(UIRootBack, DeviceBackKeyReachesHandlerOncePerPress) {
    Runtime rt;
    // Shared, so the test can go on adding keys after the input system has been given the source.
    auto source = std::make_shared<ScriptedTouchSource>();
    rt.input().setSource(source);
    auto& root = GameObject::create("UI Root").addComponent<ui::UIRoot>();
    // With no handler set there is nothing to run, and the return value says so.
    EXPECT_FALSE(root.pressBack());
    int backs = 0;
    root.setBackHandler([&] { ++backs; });
    // Scripts one key press followed by two idle frames, which the three steps play through. The
    // handler must run once, not once per frame.
    source->key(KeyCode::Escape);
    source->idle(2);
    rt.step(0.1);
    rt.step(0.1);
    rt.step(0.1);
    EXPECT_EQ(backs, 1);
    // Calls the handler directly, without a key, and returns true now that one is set.
    EXPECT_TRUE(root.pressBack());
    EXPECT_EQ(backs, 2);
    EXPECT_EQ(ui::UIRoot::find(), &root);
}
