/*
 * Runs the scene load and the storyboard side by side: start() holds the load back from
 * activating, and StoryBoard() opens the way for a tap. update() drops clicks until
 * bStoryBoardFinished is set, then shows the loading panel and starts the coin and the delayed
 * hand-over.
 */
#include "ui/Panel/MoviePlayer.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Sprite.h"

namespace {

void setAlpha(const engine::Handle<engine::ui::Sprite>& sprite, float alpha) {
    if (engine::ui::Sprite* s = sprite.get()) s->setAlpha(alpha);
}

} // namespace

void MoviePlayer::start() {
    setAlpha(loadingPanelNaan, 0);
    setAlpha(nextButton, 0);
    async = engine::SceneManager::loadScene(SceneName);
    // The flag must go down right after the load starts, or the new scene could take over while
    // the story is still playing.
    if (async)
        async->allowSceneActivation = false;
    else
        engine::Log::error(std::string("MoviePlayer: there is no scene ") + SceneName + " to load");
    bStoryBoardFinished = false;
    startRoutine(StoryBoard(2));
}

engine::Routine MoviePlayer::StoryBoard(float seconds) {
    co_await engine::waitSeconds(seconds);
    if (engine::ui::Sprite* picture = bg.get())
        if (auto* animation = picture->gameObject().getComponent<engine::Animation>()) animation->play();
    bStoryBoardFinished = true;
    setAlpha(nextButton, 1);
}

void MoviePlayer::update() {
    if (!engine::Input::getMouseButtonDown(0) || !bStoryBoardFinished) return;
    setAlpha(loadingPanelNaan, 1);
    startRoutine(TurnCoin());
    startRoutine(Leave());
}

engine::Routine MoviePlayer::TurnCoin() {
    while (true) {
        if (engine::ui::Sprite* coin = loadingPanelNaan.get())
            coin->transform().rotate(engine::Vector3(0, 20, 0));
        co_await engine::nextFrame();
    }
}

engine::Routine MoviePlayer::Leave() {
    // The short wait leaves the loading panel on screen for some frames before the scene switch.
    co_await engine::waitSeconds(0.2f);
    engine::Prefs::setInt("StoryBoardShown", 1);
    if (async) async->allowSceneActivation = true;
}
