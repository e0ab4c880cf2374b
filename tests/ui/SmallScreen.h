/*
 * Builds one fixed object tree in code, so that several tests can compare against the same known
 * screen. Constructing SmallScreen makes a root carrying the UIRoot states, a menu panel with
 * widgets of several kinds below it, and an inactive Settings branch; the pointers it keeps let a
 * test alter the tree before dumping it. The text the dump test expects spells out these names,
 * sizes, values and the creation order, so a change here has to be matched there. The tests
 * construct a Runtime before it.
 */
#pragma once
// A small main-menu-like screen shared by the dump and press tests.
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRoot.h"

namespace uitest {

using namespace engine;

// Stands in for the game's command component: counts presses and names its command.
struct Command : Component, ui::ClickHandler {
    // Shown in parentheses after the name: type 1 with "StartGame" appears in the dump as
    // StartGame(1).
    int clickType;
    std::string name;
    // Not owned, so it must outlive the component; when null, a press is just counted.
    std::vector<std::string>* journal;
    Command(int type, std::string n, std::vector<std::string>* j = nullptr)
        : clickType(type), name(std::move(n)), journal(j) {}
    int presses = 0;
    void onClick() override {
        ++presses;
        if (journal) journal->push_back(name);
    }
    std::string clickDescription() const override { return name + "(" + std::to_string(clickType) + ")"; }
};

// Returns the new object, so calls can be nested to build deeper levels. Siblings stand in the
// order of the calls.
inline GameObject& child(GameObject& parent, const std::string& name) {
    auto& go = GameObject::create(name);
    go.transform().setParent(&parent.transform(), false);
    return go;
}

struct SmallScreen {
    GameObject* root;
    GameObject* menu;
    GameObject* play;
    GameObject* store;
    GameObject* settings;
    Command* playCommand;
    std::shared_ptr<ui::Font> english = ui::Font::create("GearedSlab_English");
    // Has to be declared after english: members are initialised in declaration order and this
    // initialiser reads it.
    std::shared_ptr<ui::Font> reference = ui::Font::createReference("GearedSlab", english);

    SmallScreen() {
        root = &GameObject::create("UI Root");
        auto& uiRoot = root->addComponent<ui::UIRoot>();
        uiRoot.setState("screen", "MainMenu");
        uiRoot.setState("popup", "none");

        menu = &child(*root, "MainMenu");
        menu->addComponent<ui::Panel>().setDepth(2);

        auto& title = child(*menu, "Title").addComponent<ui::Label>();
        title.setText("Run!");
        title.setFont(reference);
        title.setFontSize(48);
        title.setEffect(ui::LabelEffect::Outline);

        auto& coins = child(*menu, "Coins").addComponent<ui::Label>();
        coins.setText("1250");
        coins.setFont(reference);
        coins.setFontSize(24);
        // Half intensity checks the rounding: 0.5 * 255 = 127.5 is dumped as 80 hex, giving
        // #FF8000FF.
        coins.setColor({1, 0.5f, 0, 1});

        play = &child(*menu, "Play");
        auto& playSprite = play->addComponent<ui::Sprite>();
        playSprite.setSprite("MainAtlas", "button_play");
        playSprite.setSize(200, 80);
        play->addComponent<ui::Button>();
        playCommand = &play->addComponent<Command>(1, "StartGame");

        store = &child(*menu, "Store");
        store->addComponent<ui::Sprite>().setSprite("MainAtlas", "label_Shop 1");
        store->getComponent<ui::Sprite>()->setSize(105, 38);
        store->addComponent<ui::Button>().setIsEnabled(false);
        store->addComponent<Command>(3, "Store");

        auto& timer = child(*menu, "Timer").addComponent<ui::Sprite>();
        timer.setSprite("MainAtlas", "Circle2");
        timer.setSize(64, 64);
        timer.setType(ui::SpriteType::Filled);
        timer.setFillDirection(ui::FillDirection::Radial360);
        timer.setFillAmount(0.25f);
        timer.setFlip(ui::Flip::Horizontally);

        child(*menu, "Progress").addComponent<ui::ProgressBar>().setValue(0.4f);

        auto& music = child(*menu, "Music").addComponent<ui::Toggle>();
        music.setValue(true);

        auto& pic = child(*menu, "Picture").addComponent<ui::Texture>();
        pic.setMainTexture("profilePicture");
        pic.setSize(128, 128);

        auto& name = child(*menu, "Name").addComponent<ui::InputField>();
        name.setCharacterLimit(12);
        name.setValue("Ann");

        // Hidden screens stay out of the dump.
        settings = &child(*root, "Settings");
        child(*settings, "Back").addComponent<ui::Button>();
        // The flag sits on Settings alone, so a single setActive(true) brings Back into the dump
        // too.
        settings->setActive(false);
    }
};

} // namespace uitest
