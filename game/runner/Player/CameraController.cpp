/*
 * Steers the run's camera rig. Each late step picks a follow state from the active mode and the
 * hero's height or flight, then a level from the platform under him, and turns these into a wanted
 * position and rotation towards which the rig is eased; a running shake is laid over the result.
 * SetReferences has to supply the hero before the rig follows, and startGame hooks up the pause
 * event that gameOver and destruction release. CreateRig builds the rig from a JSON template,
 * whose readers and checks make up the last part.
 */
#include "runner/Player/CameraController.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "runner/Boss/BossTrack.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float LevelBasedFollowSpeed = 5;
constexpr float OffsetFollowSpeed = 5;
// Flights climb fast: the camera keeps up at once.
constexpr float FlightFollowSpeed = 100;
// Below this hero height the level-based follow takes over again after a flight.
constexpr float LevelFollowHeight = 2;
constexpr Vector3 PeepPosition{0.15f, -0.08f, 8.75f};

bool inFlight() {
    const PowerUpManager* powerUps = PowerUpManager::instance.get();
    if (!powerUps) return false;
    return powerUps->activePowerUp == PowerUpTypes::JetPack || powerUps->activePowerUp == PowerUpTypes::Dovuv;
}

} // namespace

// The index is stored unchecked; lateUpdate does nothing while it lies outside cameraModes.
void CameraController::ActiveMode(int mode) {
    lastMode = _activeMode;
    _activeMode = mode;
}

void CameraController::ActiveState(CameraStates state) {
    lastState = _activeState;
    _activeState = state;
}

void CameraController::ActiveLevel(CameraLevelTypes level) {
    lastLevel = _activeLevel;
    _activeLevel = level;
}

void CameraController::awake() {
    instance = this;
    // The animator sits on the special camera's parent, so specialCamera has to be set before this
    // runs; without it, pausing and the attack zoom skip the animator.
    if (engine::Camera* special = specialCamera.get()) {
        if (engine::Transform* parent = special->transform().parent())
            specialCamAnimator = parent->gameObject().getComponent<engine::Animator>();
    }
    startPosition = transform().position();
    startRotation = transform().rotation();
    relativeTargetPosition = Vector3(0, defaultCameraHeight, 0);
    ActiveState(CameraStates::OffsetBasedFollower);
}

void CameraController::onDestroy() {
    unsubscribePause();
    if (instance == this) instance.reset();
}

void CameraController::subscribePause() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || pauseToken != 0) return;
    pauseSource = gm;
    // The callback holds a handle, not a bare pointer, so an event raised after this camera is
    // gone finds nothing and does nothing.
    pauseToken = gm->onPauseGame.Add([self = engine::Handle<CameraController>(this)](bool paused) {
        if (CameraController* me = self.get()) me->gamePaused(paused);
    });
}

void CameraController::unsubscribePause() {
    // The token belongs to the manager that issued it, so removal goes through pauseSource and not
    // through whatever GameManager::instance holds now.
    if (GameManager* gm = pauseSource.get(); gm && pauseToken != 0) gm->onPauseGame.Remove(pauseToken);
    pauseToken = 0;
    pauseSource.reset();
}

void CameraController::SetReferences() {
    player = PlayerController::instance;
    targetPosition = inGamePosition;
    targetRotation = Quaternion::euler(inGameRotation);
}

void CameraController::startGame(bool) {
    gameActive = true;
    subscribePause();
    isShaking = false;
}

void CameraController::gameOver(GameOverType) {
    gameActive = false;
    unsubscribePause();
}

void CameraController::reset() {
    SwitchMagicCamera(false);
    relativeTargetPosition.y = defaultCameraHeight;
    transform().setPositionAndRotation(startPosition, startRotation);
    // Pausing disables this component, and gameOver drops the subscription that would enable it on
    // resume, so a new run has to enable it here.
    setEnabled(true);
}

void CameraController::SetState(CameraStates tempState) {
    if (tempState != _activeState) ActiveState(tempState);
}

const CameraController::CameraLevel* CameraController::level(CameraLevelTypes type) const {
    const size_t index = static_cast<size_t>(type);
    return index < levels.size() ? &levels[index] : nullptr;
}

void CameraController::lateUpdate() {
    GameManager* gm = GameManager::instance.get();
    PlayerController* hero = player.get();
    if (!gm || !gm->shouldPlayerRun || !hero) return;
    // A rig without modes, such as the bare one from CreateRig, stops here at every step.
    if (_activeMode < 0 || static_cast<size_t>(_activeMode) >= cameraModes.size()) return;
    const CameraMode& mode = cameraModes[static_cast<size_t>(_activeMode)];
    const Vector3 heroPosition = hero->transform().position();
    const bool flight = inFlight();

    // After a flight the offset state stays until the hero is below the height of 2: at 3 the
    // camera still rises and falls with him, at 1.9 it goes back to the level's fixed height.
    if (mode.defaultCameraType == CameraStates::LevelBasedFollower) {
        if (flight)
            SetState(CameraStates::OffsetBasedFollower);
        else if (heroPosition.y < LevelFollowHeight)
            SetState(CameraStates::LevelBasedFollower);
    } else {
        SetState(CameraStates::OffsetBasedFollower);
    }

    // The gap between the ground level's raise height and the truck level's lowering height keeps the
    // camera from flicking between the two at a vehicle's edge.
    const CameraLevel* ground = level(CameraLevelTypes::Ground);
    const CameraLevel* truck = level(CameraLevelTypes::Truck);
    if (ground && truck) {
        const float platformHeight = hero->GetPlatformHeight();
        const bool onSlope = hero->abovePlatform(false);
        // With a raise height of 1.5 and a lowering height of 1, a platform at 1.6 or a slope
        // switches to Truck. Going back takes a platform below 1.5, no slope and the hero himself
        // below 1: at 1.2 over flat ground the level stays Truck, at 0.9 it returns to Ground.
        if (_activeLevel == CameraLevelTypes::Ground) {
            if (platformHeight > ground->triggerUpHeight || onSlope) ActiveLevel(CameraLevelTypes::Truck);
        } else if (_activeLevel == CameraLevelTypes::Truck) {
            if (platformHeight < ground->triggerUpHeight && heroPosition.y < truck->triggerDownHeight &&
                !onSlope)
                ActiveLevel(CameraLevelTypes::Ground);
        }
    }

    // The modes are authored for a road along world forward; after a junction the hero runs along
    // another axis, so offsets and angles are taken in the frame of the hero's heading, or the camera
    // would stand beside the road and look across it.
    const Quaternion heading = Quaternion::lookRotation(BossTrack::Heading());
    const Vector3 offset = heading * mode.positionOffset;
    if (_activeState == CameraStates::LevelBasedFollower) {
        moveSpeed = LevelBasedFollowSpeed;
        if (const CameraLevel* active = level(_activeLevel)) relativeTargetPosition.y = active->targetHeight;
    } else if (_activeState == CameraStates::OffsetBasedFollower) {
        moveSpeed = flight ? FlightFollowSpeed : OffsetFollowSpeed;
        relativeTargetPosition.y = heroPosition.y + offset.y;
    } else {
        // Narrative and Static have no follow rule: the rig keeps its pose and the shake below is
        // skipped too.
        return;
    }
    relativeTargetPosition.x = heroPosition.x + offset.x;
    relativeTargetPosition.z = heroPosition.z + offset.z;

    engine::Transform& rig = transform();
    const float dt = engine::Time::deltaTime();
    Quaternion goal;
    if (mode.lookAtPlayer) {
        // The direction is taken from where the rig stands before this step's move. It is kept in
        // targetRotation, which the shake uses as its base and isInGameTransform compares.
        targetRotation = Quaternion::lookRotation(heroPosition + heading * mode.lookAtOffset - rig.position(),
                                                  Vector3::up());
        goal = targetRotation;
    } else {
        goal = heading * Quaternion::euler(mode.rotationOffset);
    }
    // Both factors are capped at 1 so that a long step ends on the goal instead of passing it: the
    // flight speed of 100 at 0.02 s gives 2, which becomes 1 and puts the rig on its target at
    // once, while a speed of 5 closes a tenth of the gap.
    rig.setRotation(Quaternion::slerp(rig.rotation(), goal, std::min(1.0f, rotationSpeed * dt)));
    rig.setPosition(
        Vector3::lerp(rig.position(), relativeTargetPosition, std::clamp(moveSpeed * dt, 0.0f, 1.0f)));

    if (isShaking) {
        const float c = currentShakeIntensity;
        // The shake replaces the eased rotation instead of adding to it. In a look-at mode
        // targetRotation already has the heading in it; otherwise the heading is applied here.
        const Vector3 base = (mode.lookAtPlayer ? targetRotation : heading * targetRotation).eulerAngles();
        const float rx = engine::Random::range(-c, c);
        const float ry = engine::Random::range(-c, c);
        const float rz = engine::Random::range(-c, c);
        rig.setEulerAngles(base + Vector3(rx, ry, rz));
        // The strength falls in a straight line: 2 over 0.5 s loses 4 per second, so 1 is left
        // after 0.25 s.
        currentShakeIntensity -= shakeDelta * dt;
        if (engine::Time::time() - shakeStartTime > shakeDuration) isShaking = false;
    }
}

void CameraController::shake() {
    // A shake in progress is not restarted, and a zero duration has to be turned away before the
    // division that sets shakeDelta.
    if (isShaking || shakeIntensity == 0 || shakeDuration == 0) return;
    isShaking = true;
    currentShakeIntensity = shakeIntensity;
    shakeStartTime = engine::Time::time();
    shakeDelta = shakeIntensity / shakeDuration;
}

void CameraController::gamePaused(bool paused) {
    engine::Animator* animator = specialCamAnimator.get();
    const float speed = paused ? 0.0f : 1.0f;
    if (animator) {
        if (animator->hasParameter("Speed")) animator->setFloat("Speed", speed);
        animator->setSpeed(speed);
    }
    if (paused) {
        pauseTime = engine::Time::time();
        pausedNow = true;
        setEnabled(false);
    } else {
        // The time spent paused does not count against the shake: started at 10 s and paused from
        // 10.2 to 15.2, it gets a start of 15 and resumes with 0.2 s used.
        if (pausedNow && isShaking) shakeStartTime += engine::Time::time() - pauseTime;
        pausedNow = false;
        setEnabled(true);
    }
}

void CameraController::SwitchMagicCamera(bool toggle) {
    if (engine::Camera* camera = defaultCamera.get()) camera->setEnabled(!toggle);
    if (engine::Camera* camera = specialCamera.get()) camera->setEnabled(toggle);
    if (engine::GameObject* backdrop = galaxy.get()) backdrop->setActive(toggle);
}

void CameraController::PlayRurarZoom() {
    if (engine::Animator* animator = specialCamAnimator.get()) animator->setTrigger("RurarAttack");
}

void CameraController::SetCamPositionForPeep() {
    transform().setPosition(PeepPosition);
}

bool CameraController::isInGameTransform() const {
    // Compares the wanted pose, not the rig's own transform. The limit is on the squared distance,
    // so 1e-10 allows a difference just under 0.00001. The angles are compared as read back from
    // the rotation, so inGameRotation has to lie in the same range: -10 would read back as 350 and
    // not match.
    if ((targetPosition - inGamePosition).sqrMagnitude() >= 1e-10f) return false;
    return (targetRotation.eulerAngles() - inGameRotation).sqrMagnitude() < 1e-10f;
}

void CameraController::EnableFollowCam(bool activate) {
    if (engine::Camera* camera = defaultCamera.get()) camera->setEnabled(activate);
}

void CameraController::AdjustVerticalOffset(float amount, bool skipframe) {
    // With skipframe the target becomes the amount as given, even a negative one; otherwise the
    // amount is added and the sum stops at 0, so 1 with -3 gives 0.
    verticalOffsetTarget = skipframe ? amount : std::max(0.0f, verticalOffsetTarget + amount);
}

void CameraController::UpdateVerticalOffset() {
    verticalOffset = verticalOffsetTarget;
}

void CameraController::RunSplinceAnimation(const std::string& sequence) {
    for (const auto& event : iTweenEvents)
        if (iTweenEvent* e = event.get(); e && e->tweenName == sequence) e->Play();
}

void CameraController::StopITweenAnimation(const std::string& sequence) {
    for (const auto& event : iTweenEvents)
        if (iTweenEvent* e = event.get(); e && e->tweenName == sequence) e->Stop();
}

void readTemplateValue(const engine::TemplateJson& j, CameraController::CameraMode& out) {
    engine::requireOnlyKeys(
        j, {"name", "defaultCameraType", "positionOffset", "rotationOffset", "lookAtOffset", "lookAtPlayer"});
    engine::readTemplateMember(j, "name", out.name);
    engine::readTemplateMember(j, "defaultCameraType", out.defaultCameraType);
    // An enum can hold a number that has no enumerator, so the range is checked here. Narrative
    // and Static pass, and lateUpdate follows by offset for a mode of either type.
    const int type = static_cast<int>(out.defaultCameraType);
    if (type < 0 || type > static_cast<int>(CameraController::CameraStates::Static))
        throw engine::TemplateError("defaultCameraType: not a camera state");
    engine::readTemplateMember(j, "positionOffset", out.positionOffset);
    engine::readTemplateMember(j, "rotationOffset", out.rotationOffset);
    engine::readTemplateMember(j, "lookAtOffset", out.lookAtOffset);
    engine::readTemplateMember(j, "lookAtPlayer", out.lookAtPlayer);
}

// Of these heights, lateUpdate reads Ground's triggerUpHeight, Truck's triggerDownHeight and the
// active level's targetHeight.
void readTemplateValue(const engine::TemplateJson& j, CameraController::CameraLevel& out) {
    engine::requireOnlyKeys(j, {"name", "triggerUpHeight", "triggerDownHeight", "targetHeight"});
    engine::readTemplateMember(j, "name", out.name);
    engine::readTemplateMember(j, "triggerUpHeight", out.triggerUpHeight);
    engine::readTemplateMember(j, "triggerDownHeight", out.triggerDownHeight);
    engine::readTemplateMember(j, "targetHeight", out.targetHeight);
}

namespace {

// A camera of the same copy, by path from the copy's root ("" is the rig itself).
std::function<void(CameraController&, const engine::TemplateCopy&)>
cameraRef(const engine::TemplateJson& j, engine::Handle<engine::Camera> CameraController::*member) {
    // The path is read once with the template but looked up in each copy, so every copy points at
    // its own camera. A path that finds no camera is logged and leaves the handle empty; no error
    // is thrown for it.
    std::string path;
    engine::readTemplateValue(j, path);
    return [member, path](CameraController& c, const engine::TemplateCopy& copy) {
        engine::GameObject* object = copy.find(path);
        c.*member = object ? object->getComponent<engine::Camera>() : nullptr;
        if (!(c.*member)) engine::Log::error("CameraController: no camera at \"" + path + "\"");
    };
}

} // namespace

void CameraController::defineKind(engine::ComponentKinds& kinds) {
    // A custom reader works in two steps: the outer function reads and checks the JSON, throwing
    // TemplateError when a check fails, and the function it returns writes the values into the
    // controller of one copy.
    kinds.define<CameraController>("CameraController")
        .custom("cameraModes",
                [](const engine::TemplateJson& j) {
                    std::vector<CameraMode> modes;
                    engine::readTemplateValue(j, modes);
                    if (modes.empty()) throw engine::TemplateError("a rig needs a camera mode");
                    return
                        [modes](CameraController& c, const engine::TemplateCopy&) { c.cameraModes = modes; };
                })
        .custom("levels",
                [](const engine::TemplateJson& j) {
                    std::vector<CameraLevel> list;
                    engine::readTemplateValue(j, list);
                    // Indexed by CameraLevelTypes: every level up to Rocket.
                    if (list.size() != 3) throw engine::TemplateError("three levels: Ground, Truck, Rocket");
                    return [list](CameraController& c, const engine::TemplateCopy&) { c.levels = list; };
                })
        .field("inGamePosition", &CameraController::inGamePosition)
        .custom("inGameRotation",
                [](const engine::TemplateJson& j) {
                    // The range test below is negated so that NaN fails it too; a full turn has to
                    // be written as 0, since 360 is refused.
                    Vector3 angles;
                    engine::readTemplateValue(j, angles);
                    // Compared with the Euler angles read back from a rotation, which lie in [0, 360).
                    for (float a : {angles.x, angles.y, angles.z})
                        if (!(a >= 0 && a < 360)) throw engine::TemplateError("angles lie in [0, 360)");
                    return [angles](CameraController& c, const engine::TemplateCopy&) {
                        c.inGameRotation = angles;
                    };
                })
        .field("rotationSpeed", &CameraController::rotationSpeed)
        .field("shakeDuration", &CameraController::shakeDuration)
        .field("shakeIntensity", &CameraController::shakeIntensity)
        .field("defaultCameraHeight", &CameraController::defaultCameraHeight)
        .custom("defaultCamera",
                [](const engine::TemplateJson& j) { return cameraRef(j, &CameraController::defaultCamera); })
        .custom("specialCamera",
                [](const engine::TemplateJson& j) { return cameraRef(j, &CameraController::specialCamera); })
        .objectRef("galaxy", &CameraController::galaxy)
        .objectRef("specialCameraHolder", &CameraController::specialCameraHolder)
        .custom("iTweenEvents", [](const engine::TemplateJson& j) {
            std::vector<std::string> paths;
            engine::readTemplateValue(j, paths);
            return [paths](CameraController& c, const engine::TemplateCopy& copy) {
                // The list is cleared first so that it holds just these paths. One that finds
                // nothing still takes a place as an empty handle, which the play and stop loops
                // skip.
                c.iTweenEvents.clear();
                for (const std::string& p : paths) {
                    engine::GameObject* object = copy.find(p);
                    c.iTweenEvents.emplace_back(object ? object->getComponent<iTweenEvent>() : nullptr);
                }
            };
        });
    kinds.define<iTweenEvent>("iTweenEvent").field("tweenName", &iTweenEvent::tweenName);
}

std::optional<engine::Template> CameraController::RigFromText(std::string_view text,
                                                              std::string_view source) {
    static bool defined = false;
    if (!defined) {
        defined = true;
        defineKind(engine::ComponentKinds::instance());
    }
    const std::string what = "CameraController: " + std::string(source);
    std::string error;
    const auto json = engine::parseJson<engine::TemplateJson>(text, &error);
    if (json.is_discarded()) {
        engine::Log::error(what + " is not used: " + error);
        return std::nullopt;
    }
    try {
        engine::Template rig = engine::Template::fromJson(json);
        // Only the root's own parts are looked at: a controller on a child object does not count.
        const bool hasController = std::any_of(
            rig.root().components.begin(), rig.root().components.end(),
            [](const engine::TemplateNode::Part& p) { return p.kind->name() == "CameraController"; });
        if (!hasController) throw engine::TemplateError("the rig has no CameraController");
        return rig;
    } catch (const engine::TemplateError& e) {
        engine::Log::error(what + " is not used: " + e.what());
    }
    return std::nullopt;
}

engine::GameObject& CameraController::CreateRig() {
    std::optional<engine::Template> rig;
    if (auto text = engine::Resources::loadText(RigFileName))
        rig = RigFromText(*text, RigFileName);
    else
        engine::Log::error("CameraController: " + std::string(RigFileName) +
                           " is missing from the data folder");
    // A missing file and a refused one both leave the optional empty and lead to the plain rig
    // below.
    if (rig) return engine::instantiate(*rig, nullptr, false);
    engine::GameObject& bare = engine::GameObject::create("Main Camera");
    bare.setTag("MainCamera");
    bare.addComponent<engine::Camera>();
    bare.addComponent<engine::AudioListener>();
    bare.addComponent<CameraController>();
    return bare;
}
