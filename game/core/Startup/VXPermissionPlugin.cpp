/*
 * Runs the boot scene as a chain of timed steps. Waking starts the service layer, and start
 * prepares the background image that is shown later. The logo sequence begins on a resume
 * notification or through StartGame: LogoDelay shows the logo, puts up the background and starts
 * LoadScene, which waits for the remote configuration, creates the analytics and schedules
 * "QualityCheck". With a logo present, the two fixed waits alone take 4 + 5 = 9 seconds.
 */
#include "core/Startup/VXPermissionPlugin.h"

#include <memory>

#include "ads/Analytics/VXAnalyticsManager.h"
#include "engine/Application.h"
#include "engine/Scene.h"
#include "services/BGImage/BGImageManager.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/Utils/Debug.h"
#include "services/VXPluginsManager.h"

using VXPlugins::GameBalancing::GameBalancingPlugin;

void VXPermissionPlugin::awake() {
    Debug::Log("VXPermissionPlugin->>Awake->>Initializing VXPluginsManager");
    VXPluginsManager::Initialize();
    Debug::Log("VXPermissionPlugin->>Awake->>VXPluginsManager Initialized");
}

void VXPermissionPlugin::start() {
    Debug::Log("VXPermissionPlugin->>Start->>Initializing background image");
    BGImageManager::InitializeImage(BG_IMAGE_NAME, nullptr);
}

void VXPermissionPlugin::onApplicationPause(bool paused) {
    if (paused) return;
    Debug::Log("VXPermissionPlugin->>OnApplicationPause->>Starting logo sequence");
    StartLogoSequence();
    Debug::Log("VXPermissionPlugin->>OnApplicationPause->>Logo sequence started");
}

void VXPermissionPlugin::StartGame(bool) { StartLogoSequence(); }

void VXPermissionPlugin::StartLogoSequence() {
    // A return from the background while the boot scene still shows must not start the chain twice.
    if (sequenceStarted_) return;
    // Set before the routine starts and not cleared here, so the sequence runs once per component.
    sequenceStarted_ = true;
    startRoutine("LogoDelay", LogoDelay());
}

void VXPermissionPlugin::LoadNextScene() { engine::SceneManager::loadScene("QualityCheck"); }

engine::Routine VXPermissionPlugin::LogoDelay() {
    if (engine::GameObject* holder = texturesHolder.get()) {
        holder->setActive(true);
        co_await engine::waitRealSeconds(4.0f);
        // The handle is resolved again because the logo may have been destroyed during the
        // four-second wait.
        if (engine::GameObject* still = texturesHolder.get()) still->setActive(false);
    }
    BGImageManager::ShowImage(BG_IMAGE_NAME);
    startRoutine("LoadScene", LoadScene());
}

engine::Routine VXPermissionPlugin::LoadScene() {
    Debug::Log("VXPermissionPlugin->>LoadScene->>Initializing game balancing");
    // The callback shares ownership of the flag, so an answer that arrives after this routine has
    // ended still writes to live memory.
    auto completed = std::make_shared<bool>(false);
    GameBalancingPlugin::Initialize(engine::Application::systemLanguage(), false, [completed] { *completed = true; },
                                    false);
    // The configuration request's own time-out ends this wait.
    while (!*completed) co_await engine::waitRealSeconds(0.1f);
    // The native analytics read their configuration from the game variables just answered.
    VXAnalyticsManager::CreateOnce();
    invoke("LoadNextScene", [this] { LoadNextScene(); }, 5.0f);
}
