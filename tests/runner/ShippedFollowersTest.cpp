// The shipped camera rig and pursuer template: read, checked and built as the main scene builds them.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "runner/Characters/CharacterTemplates.h"
#include "runner/Player/CameraController.h"
#include "runner/Player/ChaseController.h"
#include "support/DataFolder.h"
#include "support/ShippedData.h"

using json = nlohmann::ordered_json;

namespace {

// Reads the file anew on each call, so a caller may spoil its copy freely. If the file can't be
// opened the text is empty and json::parse throws, which fails the test.
json shippedRig() {
    std::ifstream in(std::string(RUNNER_SOURCE_DIR) + "/data/" + std::string(CameraController::RigFileName));
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// Returns a reference into the rig it was given, so writing through it changes that rig. It
// searches by kind, not by position, and throws if there is no controller.
json& controllerOf(json& rig) {
    for (json& c : rig["components"])
        if (c["kind"] == "CameraController") return c;
    throw std::runtime_error("no controller");
}

} // namespace

TEST(ShippedRig, BuildsAFollowCameraWithItsSpecialCamera) {
    engine::Runtime rt{testsupport::shippedSettings()};
    engine::LogCapture log;
    engine::GameObject& rig = CameraController::CreateRig();
    rt.step(1.0 / 60);
    // A refused rig is logged under the name CameraController, so silence here means the file was
    // accepted and the values below come from it, not from the bare fallback.
    EXPECT_FALSE(log.contains("CameraController")) << log.text();
    EXPECT_EQ(rig.tag(), "MainCamera");
    CameraController* camera = rig.getComponent<CameraController>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(CameraController::instance.get(), camera);
    ASSERT_FALSE(camera->cameraModes.empty());
    EXPECT_EQ(camera->cameraModes[0].defaultCameraType, CameraController::CameraStates::LevelBasedFollower);
    ASSERT_EQ(camera->levels.size(), 3u);
    EXPECT_GT(camera->shakeIntensity, 0);
    EXPECT_GT(camera->shakeDuration, 0);
    EXPECT_GT(camera->rotationSpeed, 0);
    EXPECT_EQ(camera->defaultCamera.get(), rig.getComponent<engine::Camera>());
    EXPECT_EQ(engine::Camera::main(), camera->defaultCamera.get());
    ASSERT_TRUE(camera->specialCamera);
    EXPECT_FALSE(camera->specialCamera->enabled());
    ASSERT_TRUE(camera->galaxy);
    EXPECT_FALSE(camera->galaxy->activeSelf());
    ASSERT_TRUE(camera->specialCamAnimator);
    EXPECT_TRUE(camera->specialCamAnimator->hasParameter("Speed"));

    // The run pose's angles are authored as a rotation reads them back.
    camera->SetReferences();
    // Holds only if the authored angles equal those read back from the rotation, which lie from 0
    // up to but not including 360. The two angle cases in the next test guard the same rule.
    EXPECT_TRUE(camera->isInGameTransform());

    // The special camera is switched on before the zoom, which plays on that camera's animator.
    // The step after it lets the animator enter the state.
    camera->SwitchMagicCamera(true);
    camera->PlayRurarZoom();
    rt.step(1.0 / 60);
    EXPECT_EQ(camera->specialCamAnimator->currentStateName(), "RurarAttack");
    EXPECT_TRUE(camera->galaxy->activeSelf());
}

TEST(ShippedRig, AFaultyRigIsRefusedWhereItIsRead) {
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
    };
    // Each case spoils one thing in a rig that is otherwise accepted, so the refusal can be put
    // down to it. The last case removes the controller by position, so it relies on the controller
    // being the third component in the file.
    const Case cases[] = {
        {"no modes", [](json& r) { controllerOf(r)["cameraModes"] = json::array(); }},
        {"two levels", [](json& r) { controllerOf(r)["levels"].erase(2); }},
        {"a negative angle",
         [](json& r) {
             // A rotation of -10 reads back as 350, so a pose written this way would never match.
             controllerOf(r)["inGameRotation"] = {-10, 0, 0};
         }},
        {"a full turn",
         [](json& r) {
             // A full turn reads back as 0, so 360 is refused while 0 is accepted.
             controllerOf(r)["inGameRotation"] = {12, 360, 0};
         }},
        {"an unknown state", [](json& r) { controllerOf(r)["cameraModes"][0]["defaultCameraType"] = 4; }},
        {"an unknown key", [](json& r) { controllerOf(r)["levels"][0]["height"] = 2; }},
        {"no controller", [](json& r) { r["components"].erase(2); }},
    };
    engine::Runtime rt;
    for (const Case& c : cases) {
        json rig = shippedRig();
        c.spoil(rig);
        // A new capture for each case, so that a message from an earlier one can't satisfy the
        // check.
        engine::LogCapture log;
        EXPECT_FALSE(CameraController::RigFromText(rig.dump(), "test")) << c.what;
        EXPECT_TRUE(log.contains("CameraController: test is not used")) << c.what;
    }
    engine::LogCapture log;
    // Text cut off in the middle must give the same refusal and log line as a bad value, with no
    // parse exception reaching the caller.
    EXPECT_FALSE(CameraController::RigFromText("{\"name\": ", "test"));
    EXPECT_TRUE(log.contains("is not used"));
}

TEST(ShippedRig, ABadFileLeavesABareRig) {
    testsupport::DataFolder folder;
    // Valid JSON of the wrong shape: components is a number where a list is expected.
    folder.write(std::string(CameraController::RigFileName),
                 "{\"name\": \"Main Camera\", \"components\": 3}");
    engine::Runtime rt(folder.settings());
    engine::LogCapture log;
    engine::GameObject& rig = CameraController::CreateRig();
    EXPECT_TRUE(log.contains("is not used")) << log.text();
    EXPECT_EQ(rig.tag(), "MainCamera");
    EXPECT_NE(rig.getComponent<engine::Camera>(), nullptr);
    ASSERT_NE(rig.getComponent<CameraController>(), nullptr);
    EXPECT_TRUE(rig.getComponent<CameraController>()->cameraModes.empty());
    // The bare rig has a controller without any camera modes, and it must get through a frame in
    // that state.
    rt.step(1.0 / 60);
}

TEST(ShippedPursuer, CarriesItsOffsetsWindowsAndClips) {
    engine::Runtime rt{testsupport::shippedSettings()};
    const auto templates = CharacterTemplates::Current();
    ASSERT_TRUE(templates->pursuer);
    engine::GameObject& object = engine::instantiate(*templates->pursuer);
    rt.step(1.0 / 60);
    ChaseController* pursuer = object.getComponent<ChaseController>();
    ASSERT_NE(pursuer, nullptr);
    EXPECT_GT(pursuer->moveSpeed, 0);
    EXPECT_GT(pursuer->rotateSpeed, 0);
    EXPECT_GT(pursuer->smoothMoveTime, 0);
    EXPECT_GT(pursuer->previewDuration, 0);
    EXPECT_GT(pursuer->visibleDuration, 0);
    // Both offsets are negative along z, so further back means smaller: -8 hidden and -3 visible
    // would pass.
    EXPECT_LT(pursuer->hiddenDistance.z, pursuer->visibleDistance.z) << "it waits further back than it runs";
    EXPECT_LT(pursuer->visibleDistance.z, 0) << "it runs behind the hero";
    ASSERT_TRUE(pursuer->Dozidezev_Stick);
    EXPECT_FALSE(pursuer->Dozidezev_Stick->activeSelf());
    EXPECT_EQ(object.transform().position(), pursuer->spawnPosition);
    const auto* clips = object.getComponentInChildren<engine::Animation>();
    ASSERT_NE(clips, nullptr);
    // The pursuer names its clips by plain strings, so a name that matches no clip shows up here
    // as a null state.
    for (const std::string& name :
         {pursuer->runAnimationName, pursuer->attackAnimationName, pursuer->snoozeAnim})
        EXPECT_NE(clips->state(name), nullptr) << name;
}
