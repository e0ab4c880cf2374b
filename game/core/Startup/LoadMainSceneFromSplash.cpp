/*
 * Takes the game from the splash to the main scene in a chain of steps, each started by the one
 * before. Waking sets up GPGSManager and hides the bar's parts; start opens the consent flow,
 * whose callback initialises ad mediation and starts the loading routine. That routine waits,
 * removes the background image and shows the load's progress.
 */
#include "core/Startup/LoadMainSceneFromSplash.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ads/AgeGate/AgeGateManager.h"
#include "ads/Consent/VXGoogleMobileAds.h"
#include "ads/Mediation/VXAdMediationManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "online/GPGSManager.h"
#include "platform/Services.h"
#include "services/BGImage/BGImageManager.h"
#include "services/Utils/Debug.h"

int LoadMainSceneFromSplash::PlayerAge() {
    const float age = AgeGate::AgeGateManager::Age();
    // An age no whole number can hold is no age at all.
    const double rounded = std::nearbyint(static_cast<double>(age));
    // Ages of 12.5 and 13.5 give 12 and 14; zero, a negative age or NaN gives 16. The limit is
    // compared as a double because a float cannot hold 2147483647 exactly and would let 2147483648
    // through to the cast.
    return age > 0 && rounded <= std::numeric_limits<int>::max() ? static_cast<int>(rounded) : 16;
}

void LoadMainSceneFromSplash::awake() {
    if (GPGSManager* gpgs = GPGSManager::Instance()) gpgs->Init();
    ShowBarParts(false);
}

void LoadMainSceneFromSplash::start() {
    engine::Log::info("##### IN SPLASH START");
    CheckGoogleCMP();
}

void LoadMainSceneFromSplash::ShowBarParts(bool shown) {
    engine::ui::ProgressBar* bar = progressBar.get();
    if (!bar) return;
    for (const char* part : {"Foreground", "Thumb"})
        if (engine::Transform* t = bar->transform().find(part)) t->gameObject().setActive(shown);
}

void LoadMainSceneFromSplash::CheckGoogleCMP() {
    GoogleConsentParams params(PlayerAge(), 16, false, std::nullopt, DebugGeography::EEA);
    engine::Handle<LoadMainSceneFromSplash> self(this);
    VXGoogleMobileAds::Instance().AskConsentForIronsource(params, [self](bool isAccepted) {
        Debug::Log(std::string("CheckGoogleCMP >> isAccepted =") + (isAccepted ? "True" : "False"));
        // Consent is passed on before mediation starts. A refusal skips only this call; mediation
        // and the main scene still follow.
        if (isAccepted) platform::Services::current().ads().setConsent(true);
        VXAdMediationManager::Initialize(static_cast<float>(PlayerAge()));
        // The scene may have gone while the consent flow ran.
        if (LoadMainSceneFromSplash* splash = self.get()) splash->startRoutine("LoadNextScene", splash->LoadNextScene(2.0f));
    });
}

engine::Routine LoadMainSceneFromSplash::LoadNextScene(float duration) {
    engine::Log::info("##### IN SPLASH START LoadNextScene ");
    co_await engine::waitSeconds(duration);
    BGImageManager::HideAndDestroyImage();
    auto load = engine::SceneManager::loadScene(MAIN_SCENE_BUILD_INDEX);
    if (!load) co_return;
    while (!load->isDone()) {
        // The bar is looked up again on each pass, about every 0.1 seconds, so loading continues
        // without one.
        if (engine::ui::ProgressBar* bar = progressBar.get()) {
            ShowBarParts(true);
            bar->setValue(std::clamp(load->progress(), 0.0f, 1.0f));
        }
        co_await engine::waitSeconds(0.1f);
    }
}
