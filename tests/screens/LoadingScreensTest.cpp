// The loading screen's tips and spinner, and the storyboard screen's gate on the scene it loads.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/Startup/StartupScenes.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "ui/Panel/LoadingAnim.h"
#include "ui/Panel/LoadingBar.h"
#include "ui/Panel/MoviePlayer.h"

using engine::GameObject;

namespace {

// The whole text has to equal a tip, so a cut or decorated one does not count.
bool isTip(const std::string& text) {
    const auto& tips = LoadingBar::Tips();
    return std::find(tips.begin(), tips.end(), text) != tips.end();
}

} // namespace

// The clock is stepped by hand in tenths of a second, so the moment of each change can be checked
// to the step.
TEST(LoadingTips, ARandomTipEveryThreeSecondsUntilDisabled) {
    const auto& tips = LoadingBar::Tips();
    ASSERT_EQ(tips.size(), 13u);
    EXPECT_EQ(tips.front(), "Complete missions to Level Up");
    EXPECT_EQ(tips[10], "Tev can't jump over skulls during a Boss-Fight");
    EXPECT_EQ(tips.back(), "Compete with your Facebook friends and challenge them");

    engine::Runtime rt;
    GameObject& o = GameObject::create("LoadingTip");
    auto& label = o.addComponent<engine::ui::Label>();
    LoadingBar& bar = o.addComponent<LoadingBar>();
    // This step starts the bar and puts up the first tip. The loop's count then runs from there,
    // so the changes fall on i = 29, 59, 89 and so on.
    rt.step(0.1);
    EXPECT_EQ(bar.label.get(), &label);
    EXPECT_EQ(bar.m_LoadingTips.size(), 13u);
    std::set<std::string> shown;
    int changes = 0;
    std::string last = label.text();
    // 30 steps of 0.1 s are one 3 s wait, and 40 of those give 40 draws.
    for (int i = 0; i < 30 * 40; ++i) {
        const std::string before = label.text();
        rt.step(0.1);
        ASSERT_TRUE(isTip(label.text())) << label.text();
        shown.insert(label.text());
        if (label.text() != before) {
            ++changes;
            EXPECT_EQ(i % 30, 29) << "a change only at each 3 s";
        }
    }
    EXPECT_EQ(shown.size(), 13u) << "every tip comes up in 40 draws";
    // If the 13 tips are equally likely, one draw in 13 repeats the tip before it, so about 37 of
    // 40 change the text. The bound of 30 leaves room for chance.
    EXPECT_GT(changes, 30) << "repeats are allowed, but most draws change the tip";

    o.setActive(false);
    o.setActive(true);
    // The text is read after the object is switched on again. The 10 s that follow would hold
    // three changes, so the tips stay stopped even though the object is active.
    last = label.text();
    for (int i = 0; i < 100; ++i) rt.step(0.1);
    EXPECT_EQ(label.text(), last) << "disabled, the tips stop";
}

TEST(LoadingTips, TheSplashScreenShowsATipAndASpinner) {
    engine::Runtime rt;
    StartupScenes::Register(rt);
    rt.loadScene("Splash");
    // Half a second of frames lets the requested scene come up before it is asked for by name.
    for (int i = 0; i < 5; ++i) rt.step(0.1);
    ASSERT_EQ(rt.activeScene().name(), "Splash");
    engine::ui::UIRoot* root = engine::ui::UIRoot::find();
    ASSERT_NE(root, nullptr);
    const std::string dump = root->dump();
    const auto& tips = LoadingBar::Tips();
    // The tip is drawn at random, so the dump is searched for any one of them.
    EXPECT_TRUE(std::any_of(tips.begin(), tips.end(), [&dump](const std::string& tip) {
        return dump.find(tip) != std::string::npos;
    })) << dump;
    EXPECT_NE(dump.find("Spinner"), std::string::npos) << dump;
}

// 28.8 degrees in 0.02 s are 1440 a second, or four turns, and the minus sign is clockwise. The
// fixed step equals the frame step, so each frame brings one physics step.
TEST(LoadingSpinner, TurnsClockwiseByItsTurnsPerSecondAtEachPhysicsStep) {
    engine::Runtime rt;
    engine::Time::setFixedDeltaTime(0.02f);
    GameObject& spinner = GameObject::create("Spinner");
    spinner.addComponent<LoadingAnim>();
    for (int step = 1; step <= 3; ++step) {
        rt.step(0.02);
        const engine::Vector3 right = spinner.transform().localRotation() * engine::Vector3(1, 0, 0);
        // atan2 gives angles from -180 to 180. Three steps reach -86.4; from the seventh, at
        // -201.6, the result would wrap and no longer match the product.
        const float degrees = std::atan2(right.y, right.x) * 180 / 3.14159265f;
        EXPECT_NEAR(degrees, -28.8f * static_cast<float>(step), 1e-3) << step;
        EXPECT_NEAR(right.z, 0, 1e-6);
    }
}

namespace {

// Holds the runtime first, since everything else is created inside it. The raw pointers are only
// valid while the storyboard's objects live, which ends when the loaded scene takes over.
struct Storyboard {
    engine::Runtime rt;
    std::shared_ptr<engine::ScriptedTouchSource> touches = std::make_shared<engine::ScriptedTouchSource>();
    MoviePlayer* player = nullptr;
    engine::ui::Sprite* coin = nullptr;
    engine::ui::Sprite* next = nullptr;
    engine::Animation* story = nullptr;

    explicit Storyboard(bool withPicture) {
        rt.registerScene("Storyboard", [](engine::Scene&) {});
        // The target scene is registered before the player is added, as the player looks it up by
        // name when it starts loading.
        rt.registerScene(MoviePlayer::SceneName, [](engine::Scene&) { GameObject::create("MainMenu"); });
        rt.input().setSource(touches);
        GameObject& screen = GameObject::create("StoryBoard");
        player = &screen.addComponent<MoviePlayer>();
        // Without a picture the player has neither bg nor an animation, and the story must still
        // come to its end.
        if (withPicture) {
            GameObject& picture = GameObject::create("Pictures");
            player->bg = &picture.addComponent<engine::ui::Sprite>();
            story = &picture.addComponent<engine::Animation>();
            story->addClip(engine::AnimationClip("story", 4));
        }
        // The player and the fixture share one sprite, so a test sees what the player does to it.
        player->loadingPanelNaan = coin = &GameObject::create("Coin").addComponent<engine::ui::Sprite>();
        player->nextButton = next = &GameObject::create("Next").addComponent<engine::ui::Sprite>();
        // One frame lets the player start, after which async is set and both sprites are hidden.
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.step(0.1);
    }
    void tap() {
        // The touch is queued before the frame that reads it. That frame counts towards the
        // timings in the tests.
        touches->tap({360, 640});
        frames(1);
    }
};

} // namespace

// The tap comes about 1.2 s in, before the story counts as finished.
TEST(Storyboard, ATapBeforeTheStoryHasPlayedDoesNothing) {
    Storyboard s(true);
    EXPECT_EQ(s.coin->alpha(), 0);
    EXPECT_EQ(s.next->alpha(), 0);
    ASSERT_TRUE(s.player->async);
    EXPECT_FALSE(s.player->async->allowSceneActivation);
    s.frames(10);
    s.tap();
    EXPECT_FALSE(s.player->bStoryBoardFinished);
    EXPECT_EQ(s.coin->alpha(), 0);
    // Three more seconds take the story past its end. The early tap must not be remembered: the
    // scene stays out and the preference stays 0.
    s.frames(30);
    EXPECT_EQ(s.rt.activeScene().name(), "") << "the loaded scene waits for its tap";
    EXPECT_EQ(engine::Prefs::getInt("StoryBoardShown", 0), 0);
}

// The tap's frame and the next one leave the gate closed, the frame after that opens it at 0.2 s,
// and one more frame brings the scene in.
TEST(Storyboard, ATapAfterTheStoryLetsTheLoadedSceneInAMomentLater) {
    for (bool withPicture : {true, false}) {
        Storyboard s(withPicture);
        s.frames(20);
        EXPECT_TRUE(s.player->bStoryBoardFinished) << withPicture;
        EXPECT_EQ(s.next->alpha(), 1) << withPicture;
        if (withPicture) {
            // The finished flag is already up while the clip still plays, so it does not wait for
            // the clip to end.
            EXPECT_TRUE(s.story->isPlaying());
        }

        // The screen goes with its scene: the load is watched through its own handle.
        const std::shared_ptr<engine::AsyncOperation> load = s.player->async;
        s.tap();
        EXPECT_EQ(s.coin->alpha(), 1);
        EXPECT_FALSE(load->allowSceneActivation) << "not before 0.2 s";
        const float turned = s.coin->transform().localEulerAngles().y;
        // 20 degrees in a frame of 0.1 s are 200 degrees a second.
        EXPECT_NEAR(turned, 20, 1e-3) << "the coin turns from the tap's frame";
        s.frames(1);
        EXPECT_FALSE(load->allowSceneActivation);
        s.frames(1);
        EXPECT_EQ(engine::Prefs::getInt("StoryBoardShown", 0), 1);
        EXPECT_TRUE(load->allowSceneActivation);
        s.frames(1);
        EXPECT_EQ(s.rt.activeScene().name(), MoviePlayer::SceneName) << withPicture;
    }
}

// No scene is registered here, so the load has nothing to find. The flag must still come up within
// 2.5 s, independently of the load.
TEST(Storyboard, WithoutTheSceneToLoadItIsLoggedAndTheStoryStillPlays) {
    engine::Runtime rt;
    engine::LogCapture log;
    MoviePlayer& player = GameObject::create("StoryBoard").addComponent<MoviePlayer>();
    for (int i = 0; i < 25; ++i) rt.step(0.1);
    EXPECT_TRUE(log.contains("MainScene_UI_No_Turns")) << log.text();
    EXPECT_TRUE(player.bStoryBoardFinished);
}
