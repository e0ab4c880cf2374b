/*
 * Builds a playable interface without a window, so that tests can press buttons, step frames by
 * hand and look objects up by their path under the interface root. One fixture loads the interface
 * alone in SetUp; the other builds the whole run scene in its constructor, so a derived fixture
 * can already use the panels in its own. Both put the global flags back before building and again
 * when they end, because those outlive a test. Each finishes its setup by running some frames and
 * then silencing the taps, so tests start from a settled, quiet scene. The raw pointers they hand
 * out belong to the runtime's objects and hold only while it lives.
 */
#pragma once
// The dispatcher tests' shared fixtures: a button of its own under the interface root, the main
// camera's sound sources, the shipped interface on its own (Dispatcher) and the main scene's run side
// with the world (DispatcherInRun).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/Data/DataTables.h"
#include "core/Data/StaticData.h"
#include "core/GameManager.h"
#include "core/Utils/UIManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "platform/Services.h"
#include "progression/CharacterTokenNotification.h"
#include "runner/Characters/CharacterManager.h"
#include "runner/Player/CameraController.h"
#include "runner/Player/ChaseController.h"
#include "runner/Player/InputController.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "runner/PowerUps/SpecialPowerUpData.h"
#include "runner/PowerUps/SpecialPowerUpManager.h"
#include "services/Analytics/VXPluginsNative.h"
#include "services/AndroidPlugin/DesktopAndroidPlugin.h"
#include "services/Native/VXAndroidNativeManager.h"
#include "store/StorePanel.h"
#include "support/RunScene.h"
#include "ui/ClickType.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "support/ShippedData.h"
#include "ui/InterfaceLayout.h"
#include "ui/Localization/PopupTexts.h"
#include "ui/Panel/EndGamePanel.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/WorldScene.h"

using engine::GameObject;

namespace dispatchertest {

using engine::GameObject;

// A button of its own under the interface root, carrying the value.
inline GUIClickEventReceiver& testButton(engine::ui::UIRoot& root, ClickType type) {
    GameObject& object = GameObject::create("TestButton");
    // Placed under the root, the button is part of the interface and is found by at("TestButton").
    object.transform().setParent(&root.gameObject().transform());
    object.addComponent<engine::ui::Button>();
    auto& receiver = object.addComponent<GUIClickEventReceiver>();
    receiver.clickType = type;
    return receiver;
}

// Presses the button as the given value.
inline void pressAs(GUIClickEventReceiver& receiver, ClickType type) {
    // The value is set before the press, since the receiver acts on what it holds at that moment.
    // It stays set afterwards. A failed assertion leaves only this helper, and the calling test
    // goes on.
    receiver.clickType = type;
    ASSERT_EQ(engine::ui::press(receiver.gameObject()), engine::ui::PressResult::Pressed);
}

// The sources of the main camera, with one clip for the interface taps.
struct Sound {
    AudioManager* audio = nullptr;
    // Kept in the order they were added. Places 1 to 4 are the one-shot pool that taps() and
    // quiet() go through, so build() must have run before either.
    std::vector<engine::AudioSource*> sources;

    void build() {
        GameObject& camera = GameObject::create("Main Camera");
        camera.setTag("MainCamera");
        camera.addComponent<engine::Camera>();
        camera.addComponent<engine::AudioListener>();
        for (int i = 0; i < AudioManager::SourceCount; ++i)
            sources.push_back(&camera.addComponent<engine::AudioSource>());
        // Added after the camera and its sources, so they are there whenever the manager looks for
        // them.
        audio = &GameObject::create("AudioManager").addComponent<AudioManager>();
        // taps() recognises this clip by its name, so the two must keep the same word.
        audio->guiTap = engine::AudioClip::create("tap", 0.2f);
        audio->backgroundMusic_Menu = engine::AudioClip::create("menu", 60);
        audio->backgroundMusic_InGame = engine::AudioClip::create("run", 90);
    }
    // Taps playing in the one-shot pool.
    int taps() const {
        int n = 0;
        for (int i = 1; i <= 4; ++i) {
            const engine::AudioSource* s = sources[static_cast<size_t>(i)];
            // A source counts only while it plays and holds the tap clip; other one-shot sounds in
            // the pool are left out, and a source with no clip is passed over.
            n += s->isPlaying() && s->clip() && s->clip()->name() == "tap" ? 1 : 0;
        }
        return n;
    }
    // Stops the pool alone. Source 0 and those above 4 keep playing.
    void quiet() {
        for (int i = 1; i <= 4; ++i) sources[static_cast<size_t>(i)]->stop();
    }
};

inline void resetStatics() {
    GUIManager::ispopupOn = false;
    // Drops the handle to a popup, which would otherwise outlast the scene it came from.
    GUIManager::PopupObject.reset();
    GUIManager::IsmysteryboxRewardPanelOpen = false;
    GUIManager::bStoreFromEndGameScreen = false;
    GUIClickEventReceiver::enableGameBlockerPopup = false;
    CharacterTokenNotification::CollectedCharToken = CharacterType::NONE;
}

struct Dispatcher : ::testing::Test {
    std::unique_ptr<engine::Runtime> rt;
    GUIManager* gui = nullptr;
    DataManager* data = nullptr;
    engine::ui::UIRoot* root = nullptr;
    Sound sound;

    // The setup is here and not in a constructor because the ASSERT checks need a function they
    // can return from. When one fails, the test body is not run.
    void SetUp() override {
        engine::RuntimeSettings settings;
        settings.dataFolder = std::string(RUNNER_SOURCE_DIR) + "/data";
        // The runtime comes first, since every object created below lives in it.
        rt = std::make_unique<engine::Runtime>(settings);
        resetStatics();
        DesktopAndroidPlugin::Install();
        VXAndroidNativeManager::Initilize();
        data = &GameObject::create("DataManager").addComponent<DataManager>();
        // The texts are loaded before the interface, so they are ready when its panels are
        // created.
        GameObject::create("PopupTexts").addComponent<PopupTexts>().LoadTexts();
        sound.build();
        GameObject* ui = InterfaceLayout::Load();
        ASSERT_NE(ui, nullptr);
        gui = ui->getComponent<GUIManager>();
        root = ui->getComponent<engine::ui::UIRoot>();
        ASSERT_NE(gui, nullptr);
        // A few frames let the new components start; whatever sound that sets off is then stopped.
        step(3);
        sound.quiet();
    }
    void TearDown() override {
        // The runtime is a member and still alive here, so the time scale and the statics are put
        // back before its objects go.
        engine::Time::setTimeScale(1);
        resetStatics();
        VXAndroidNativeManager::ResetForNewLaunch();
    }

    // The default frame is a sixtieth of a second here but a tenth in DispatcherInRun, so step(30)
    // passes half a second in one and three seconds in the other.
    void step(int frames = 1, double seconds = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) rt->step(seconds);
    }
    GameObject* at(const std::string& path) const { return root->findObject(path); }
    bool shown(const std::string& path) const {
        // An object counts as shown only if all its parents are active too. A path that finds
        // nothing gives false, just like a hidden object.
        GameObject* object = at(path);
        return object && object->activeInHierarchy();
    }
    const std::vector<platform::DesktopToastService::Toast>& toasts() const {
        return platform::Services::current().desktopToasts().shown();
    }
    GUIClickEventReceiver& button(ClickType type) { return testButton(*root, type); }
    void press(GUIClickEventReceiver& receiver, ClickType type) { pressAs(receiver, type); }
    // The panels shown directly under the interface root.
    std::set<std::string> shownPanels() const {
        // Looks at the direct children's own switch and no deeper. Names are kept in a set, so two
        // panels of the same name appear once.
        std::set<std::string> out;
        for (const auto& child : root->gameObject().transform().children())
            if (child->gameObject().activeSelf()) out.insert(child->gameObject().name());
        return out;
    }
};

// ---- the main scene: the run flow controller, the world and the screens -----------------------------

class DispatcherInRun : public ::testing::Test {
protected:
    DispatcherInRun() {
        resetStatics();
        // These counters are static and carry over from earlier tests, so each scene starts them
        // from zero.
        GameManager::m_freepowerupCount = 0;
        GameManager::TotalGamesPlayed = 0;
        engine::Prefs::setInt("tutorial", 0);
        DesktopAndroidPlugin::Install();
        // The scene helper is local and ends with the constructor. What it built stays in the
        // runtime, and the pointers needed later are copied out of it.
        testsupport::RunScene scene;
        scene.buildCore();
        data = scene.data;
        game = scene.game;
        sound.build();
        // The camera controller goes on the camera that sound.build() has just made, reached
        // through its first source, so the sound has to be built before this.
        sound.sources.front()->gameObject().addComponent<CameraController>();
        scene.buildInterface();
        gui = scene.gui;
        root = scene.root;
        WorldScene::Build();
        step(10);
        sound.quiet();
    }
    ~DispatcherInRun() override {
        engine::Time::setTimeScale(1);
        resetStatics();
    }

    void step(int frames = 1, double seconds = 0.1) {
        for (int i = 0; i < frames; ++i) rt.step(seconds);
    }
    GameObject* at(const std::string& path) const { return root->findObject(path); }
    bool shown(const std::string& path) const {
        GameObject* object = at(path);
        return object && object->activeInHierarchy();
    }
    void startRun() {
        game->restartGame(true);
        // Twenty frames of a tenth give the restart two seconds to make the run active. A failed
        // check ends only this helper.
        step(20);
        ASSERT_TRUE(game->gameActive);
    }

    // Declared first and set up in place, so the runtime exists before the constructor body
    // creates objects, and it is destroyed after the other members.
    engine::Runtime rt{testsupport::shippedSettings()};
    DataManager* data = nullptr;
    GameManager* game = nullptr;
    GUIManager* gui = nullptr;
    engine::ui::UIRoot* root = nullptr;
    Sound sound;
};

} // namespace dispatchertest
