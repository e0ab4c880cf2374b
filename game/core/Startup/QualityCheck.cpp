/*
 * Sets up the graphics for the device, then picks the scene that follows. Waking applies the
 * quality level, shader limit and resolution at once; a routine then waits a tenth of a second and
 * asks Route where to go. A stored age and an accepted licence lead to "Splash", in some cases by
 * way of the optional-permission prompt, whose answer returns through the static
 * OnPermissionResult. Otherwise "LegalPermissions" loads.
 */
#include "core/Startup/QualityCheck.h"

#include <memory>

#include "ads/AgeGate/AgeGateManager.h"
#include "ads/Mediation/AdMediationManager.h"
#include "core/Graphics/QualityLevel.h"
#include "core/Graphics/ResolutionManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/render/Shader.h"
#include "services/Permissions/AndroidPermissionUtil.h"
#include "services/Utils/VXFormat.h"
#include "services/VXPluginsManager.h"

namespace {
// The prompt's handler may be called more than once; "Splash" loads once.
bool splashRequested = false;

std::string ageText() { return VXFormat::ToText(AgeGate::AgeGateManager::Age()); }

void loadSplash() {
    if (splashRequested) return;
    splashRequested = true;
    engine::SceneManager::loadScene("Splash");
}
} // namespace

void QualityCheck::awake() { QualitySettingsInit(); }

void QualityCheck::QualitySettingsInit() {
    QualityLevel::Initialize();
    engine::Shader::setGlobalMaximumLOD(QualityLevel::m_iShaderLODLevel());
    ResolutionManager::SetLowResolution();
    // The flag is file-wide and outlives the component; without this reset a second pass through
    // the scene could not load "Splash".
    splashRequested = false;
    startRoutine("showSplash", showSplash());
}

std::string QualityCheck::Route() {
    // An age of -1 stands for none stored, so an age of 0 with EULA_ACCEPTED at 1 still gives
    // "Splash".
    const bool ageStored = AgeGate::AgeGateManager::Age() != -1.0f;
    return ageStored && engine::Prefs::getInt("EULA_ACCEPTED", 0) == 1 ? "Splash" : "LegalPermissions";
}

void QualityCheck::OnPermissionResult(bool result) {
    engine::Log::error(std::string("User result ") + (result ? "True" : "False"));
    engine::Log::error("User Age is " + ageText());
    loadSplash();
}

engine::Routine QualityCheck::showSplash() {
    co_await engine::waitRealSeconds(0.1f);
    const std::string route = Route();
    if (route == "Splash") {
        const float age = AgeGate::AgeGateManager::Age();
        engine::Log::error("User Age is " + ageText());
        if (age >= AgeGate::AgeGateManager::LegalAge() && AdMediationManager::IsSDkEnabled(AdSdk::KELM, age)) {
            // Set before the prompt is raised, so that even an immediate answer finds its handler.
            AndroidPermissionUtil::onAllRequiredPermissionGrantedCallback = &QualityCheck::OnPermissionResult;
            VXPluginsManager::InitializeUtilClasses();
            // The chain waits for the player's answer, however long it takes.
            AndroidPermissionUtil::AskOnlyOptionalPermissions();
            co_return;
        }
        loadSplash();
        co_return;
    }
    engine::SceneManager::loadScene(route);
}
