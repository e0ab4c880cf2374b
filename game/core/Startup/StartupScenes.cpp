/*
 * Builds the objects of each start-up scene in code and registers the builders by scene name with
 * the runtime. Register only stores the functions; the objects come into being when a builder
 * runs. The builders create game objects, add components and hand over the references those
 * components need, such as the logo for the boot object and the progress bar for the splash
 * loader. The licence and main scenes are delegated to their own modules.
 */
#include "core/Startup/StartupScenes.h"

#include "ads/Legal/LicenseScreen.h"
#include "core/Startup/LoadMainSceneFromSplash.h"
#include "core/Startup/MainScene.h"
#include "core/Startup/QualityCheck.h"
#include "core/Startup/VXPermissionPlugin.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "ui/Panel/LoadingAnim.h"
#include "ui/Panel/LoadingBar.h"

namespace StartupScenes {

namespace {

// The logo starts hidden and is reached through the handle: VXPermissionPlugin switches it on when
// its logo sequence begins and off again afterwards.
void buildBoot(engine::Scene&) {
    engine::GameObject& logo = engine::GameObject::create("Logo");
    logo.addComponent<engine::ui::Sprite>().setSprite("Splash", "studio_logo");
    logo.setActive(false);
    engine::GameObject& boot = engine::GameObject::create("VXPermissionPlugin");
    boot.addComponent<VXPermissionPlugin>().texturesHolder = engine::Handle<engine::GameObject>(logo);
}

void buildQualityCheck(engine::Scene&) {
    engine::GameObject::create("QualityCheck").addComponent<QualityCheck>();
}

void buildLegalPermissions(engine::Scene&) {
    LicenseScreen::BuildLegalPermissions();
}

// The bar is built before the loader because the loader's progressBar handle is made from it.
void buildSplash(engine::Scene&) {
    engine::GameObject& bar = engine::GameObject::create("LoadingBar");
    auto& progress = bar.addComponent<engine::ui::ProgressBar>();
    for (const char* part : {"Foreground", "Thumb"}) {
        engine::GameObject& child = engine::GameObject::create(part);
        // Wrapping the literal in std::string compares characters; two plain char pointers would
        // be compared by address.
        child.addComponent<engine::ui::Sprite>().setSprite(
            "Splash", part == std::string("Thumb") ? "bar_thumb" : "bar_fill");
        child.transform().setParent(&bar.transform(), false);
    }
    engine::GameObject& splash = engine::GameObject::create("LoadMainSceneFromSplash");
    splash.addComponent<VXInitManager>();
    splash.addComponent<SplashDelay>();
    splash.addComponent<LoadMainSceneFromSplash>().progressBar = engine::Handle<engine::ui::ProgressBar>(progress);

    // The loading screen's tip and spinner, under a root of their own so the screen dump shows them.
    engine::GameObject& screen = engine::GameObject::create("LoadingScreen");
    screen.addComponent<engine::ui::UIRoot>().setState("screen", "Loading");
    engine::GameObject& tip = engine::GameObject::create("LoadingTip");
    tip.addComponent<engine::ui::Label>();
    tip.addComponent<LoadingBar>();
    tip.transform().setParent(&screen.transform(), false);
    engine::GameObject& spinner = engine::GameObject::create("Spinner");
    spinner.addComponent<engine::ui::Sprite>().setSprite("Splash", "loading_spinner");
    spinner.addComponent<LoadingAnim>();
    spinner.transform().setParent(&screen.transform(), false);
}

void buildMain(engine::Scene&) {
    MainScene::Build();
}

} // namespace

// Keep these calls in build order: counted from 0, the main scene comes out at index 4, as the
// header states.
void Register(engine::Runtime& runtime) {
    runtime.registerScene(BOOT, buildBoot);
    runtime.registerScene("QualityCheck", buildQualityCheck);
    runtime.registerScene("LegalPermissions", buildLegalPermissions);
    runtime.registerScene("Splash", buildSplash);
    runtime.registerScene(MAIN, buildMain);
}

} // namespace StartupScenes
