/*
 * Turns a touch on an obstacle into its outcome. onTriggerEnter passes the collider to
 * obstacleContact, which filters it in a fixed order and then ignores it, rewinds the tutorial,
 * spends the hover-board, breaks a box, reports a collision or picks up a letter. A letter runs
 * through PickUpLetter, then CollectLetters, and only then goes back to the pool. The
 * collideWithPlayer flag links the rest: obstacleAttacked lowers it and collidableDeactivation
 * raises it for the next use. awake must have looked up the layers before a contact can match the
 * player.
 */
#include "world/InfiniteObjects/ObstacleObject.h"

#include <string_view>

#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/animation/Animation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "runner/Player/CameraController.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "runner/Triggers/TutorialTrigger.h"
#include "ui/GUIManager.h"
#include "ui/InGameRightPanel.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"

namespace {

// Zero-based place of the letter in the mesh string, so its eighteenth character. Renaming the
// letter meshes changes which letter CollectLetters reads.
constexpr size_t LetterCharacterPosition = 17;

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

} // namespace

void ObstacleObject::init() {
    CollidableObject::init();
    objectType = ObjectType::Obstacle;
}

void ObstacleObject::awake() {
    CollidableObject::awake();
    layerAI = engine::LayerMask::nameToLayer("AI");
    // obstacleContact compares against this number. It stays -1 until awake has run.
    playerLayer = engine::LayerMask::nameToLayer("Player");
    platformLayer = engine::LayerMask::nameToLayer("Platform");
    obstacleLayer = engine::LayerMask::nameToLayer("Obstacle");
    movingObstacleLayer = engine::LayerMask::nameToLayer("MovingObstacle");
}

void ObstacleObject::start() {
    // Until this has run, obstacleContact falls back to GameManager::instance.
    gameManager = GameManager::instance;
    startLayer = gameObject().layer();
    collideWithPlayer = true;
}

// Looks only at direct children and stops at the first one with "Plane" in its name, even if that
// child has no renderer. A maximum LOD of 299 shows the plane and 300 hides it. The setting is
// read at each enable, so a change of quality reaches an obstacle the next time it is enabled.
void ObstacleObject::onEnable() {
    engine::Transform& t = transform();
    for (size_t i = 0; i < t.childCount(); ++i) {
        engine::GameObject& child = t.getChild(i)->gameObject();
        if (!contains(child.name(), "Plane")) continue;
        if (auto* renderer = child.getComponent<engine::MeshRenderer>())
            renderer->setEnabled(engine::Shader::globalMaximumLOD() < 300);
        break;
    }
}

// Values below 1 mean no lane position and give 0 without asking GameManager, so the conversion
// only receives positions from 1 up.
int ObstacleObject::currentslot() const {
    return PositionIndex >= 1 ? GameManager::PositionIndexToSlot(PositionIndex) : 0;
}

void ObstacleObject::obstacleAttacked() {
    // Cleared before the animation starts and even when there is none, so obstacleContact ignores
    // the hero from this moment on.
    collideWithPlayer = false;
    if (destructionAnimation) startRoutine("playDestructionAnimation", playDestructionAnimation());
}

// The centre is the world position plus the offset, with half the size to each side. At z 100 with
// centre 1 and size 4 the range is 99 to 103, both ends included. The obstacle's rotation and
// scale are not applied, so the box stays aligned to the world axes.
bool ObstacleObject::CheckZBound(float zPos) const {
    const float centre = transform().position().z + stumbleBoundCenter.z;
    return zPos >= centre - stumbleBoundSize.z / 2 && zPos <= centre + stumbleBoundSize.z / 2;
}

bool ObstacleObject::CheckXBound(float xPos) const {
    const float centre = transform().position().x + stumbleBoundCenter.x;
    return xPos >= centre - stumbleBoundSize.x / 2 && xPos <= centre + stumbleBoundSize.x / 2;
}

void ObstacleObject::collidableDeactivation() {
    CollidableObject::collidableDeactivation();
    // Undoes obstacleAttacked. Without it a copy broken once would stay harmless in every later
    // use.
    collideWithPlayer = true;
    if (engine::Animation* animation = destructionAnimation.get()) {
        // Back to the unbroken pose for the next use.
        animation->rewind();
        // The pose is sampled while the rewound clip is playing, and the stop comes last so that
        // the clip does not run on in the pool.
        animation->play(destructionAnimationName);
        animation->sample();
        animation->stop();
    }
    if (engine::ParticleSystem* particles = destructionParticles.get()) particles->clear();
}

void ObstacleObject::activateObject(engine::GameObject* obj, bool active) {
    if (obj) InfiniteRunnerStarterPackUtility::ActiveRecursively(&obj->transform(), active);
}

// Starts the clip and the particles, either of which may be missing, and ends one frame later. The
// end of the routine therefore does not mean that the clip has finished.
engine::Routine ObstacleObject::playDestructionAnimation() {
    if (engine::Animation* animation = destructionAnimation.get()) animation->play(destructionAnimationName);
    if (engine::ParticleSystem* particles = destructionParticles.get()) particles->play();
    co_await engine::nextFrame();
}

bool ObstacleObject::IsLetterObject(const std::string& name) {
    // "21_Letter1(Clone)" to "21_Letter6(Clone)", read in place: it is asked per obstacle per frame.
    constexpr std::string_view head = "21_Letter", tail = "(Clone)";
    const std::string_view n = name;
    // The length test comes first and keeps the digit's index in range: 9 + 1 + 7 makes 17
    // characters. "21_Letter12(Clone)" has 18 and fails here, and "21_Letter7(Clone)" fails on the
    // digit.
    return n.size() == head.size() + 1 + tail.size() && n.starts_with(head) && n.ends_with(tail) &&
           n[head.size()] >= '1' && n[head.size()] <= '6';
}

void ObstacleObject::onTriggerEnter(engine::Collider& other) {
    obstacleContact(other);
}

// The order of the tests is the rule here: each return keeps the contact from the outcomes below
// it, and obstacleCollision is reached only when nothing earlier has claimed the hit.
void ObstacleObject::obstacleContact(engine::Collider& other) {
    GameManager* game = gameManager ? gameManager.get() : GameManager::instance.get();
    if (!game || !game->gameActive) return;
    const std::string& name = gameObject().name();
    // Obstacles of type NONE do nothing on contact unless they are letters, which must get through
    // to be collected.
    if (m_obstacletype == ObstacleType::NONE && !contains(name, "Letter")) return;
    if (other.gameObject().layer() != playerLayer || !collideWithPlayer) return;
    // Stands before the slide and hover-board tests, so a contact in the tutorial costs no
    // hover-board and never reaches obstacleCollision.
    if (game->showTutorial) {
        startRoutine("GoBackInTutorial", GoBackInTutorial());
        return;
    }
    PlayerController* hero = PlayerController::instance.get();
    const bool slideType =
        m_obstacletype == ObstacleType::SLIDE_ONLY || m_obstacletype == ObstacleType::JUMP_SLIDE;
    // Only these two types can be passed by sliding. MUST_AVOID, the default type, still hits a
    // sliding hero.
    if (slideType && hero && hero->isSliding) return;

    const bool letter = IsLetterObject(name);
    PowerUpManager* powerUps = PowerUpManager::instance.get();
    if (hero && hero->IsHoverboardActive) {
        const bool protectedRun = powerUps && (powerUps->activePowerUp == PowerUpTypes::Invincibility ||
                                               powerUps->activePowerUp == PowerUpTypes::SpeedIncrease);
        // On the hover-board either of these power-ups ignores the contact entirely. The return
        // comes before the letter test, so letters are not collected then either.
        if (protectedRun || name == "TruckSlantedPlatform") return;
        if (!letter) {
            // The hover-board takes the hit, breakable boxes included.
            hero->ActivateHoverBoard(false);
            if (CameraController* camera = CameraController::instance.get()) camera->shake();
            if (powerUps) powerUps->DeactivateSpecialPowerUp();
            if (InGameRightPanel* panel = InGameRightPanel::instance.get()) panel->enablePowerUps();
            return;
        }
    } else {
        if (name == "TruckSlantedPlatform") return;
        if (!letter) {
            // Without the hover-board a box breaks and the run goes on, since the return skips
            // obstacleCollision. It returns even when the box has no animation to play.
            if (contains(name, "17_Box")) {
                if (destructionAnimation)
                    startRoutine("playDestructionAnimation", playDestructionAnimation());
                return;
            }
            game->obstacleCollision(engine::Handle<ObstacleObject>(this), other.transform().position());
            return;
        }
    }
    if (!letter) return;
    // The letter is read from this object's mesh, so the pickup comes before the object goes back
    // to the pool.
    PickUpLetter(gameObject(), game->GetDailyChallengeWord());
    deactivate();
}

// The notification and the sound come for any letter touched, even one the word has no room for.
// Saved progress and the letter strip change only when CollectLetters finds a place.
void ObstacleObject::PickUpLetter(engine::GameObject& shown, const std::string& word, float cellWidth) {
    GUIManager* gui = GUIManager::instance.get();
    if (gui) gui->ShowDailyChallengeNotification();
    AudioManager::PlayEffect(SoundEffects::Letters);
    const int position = CollectLetters(shown, word);
    if (position < 0) return;
    DataManager* data = DataManager::instance.get();
    if (!data) return;
    // Letters are appended in the order of picking, not of the word. For "CAT", taking T and then
    // C stores "TC", and completeness is judged by length alone.
    const std::string picked =
        data->GetActiveDailyChallengePickedUpWord() + word[static_cast<size_t>(position)];
    data->SetActiveDailyChallengePickedUpWord(picked);
    if (picked.size() >= word.size()) engine::Log::info("ObstacleObject: the day's word is complete");
    const InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    if (gui && generator)
        gui->UpdateDailyLetterStrip(generator->DailyChallengeGrid.get(), word, picked, cellWidth);
}

// Gives the letter to the first matching place whose box is still open. With "BOOK" the first O
// takes index 1, the second takes index 2, and a third returns -1.
int ObstacleObject::CollectLetters(engine::GameObject& shown, const std::string& word) {
    const engine::MeshFilter* mesh = shown.getComponentInChildren<engine::MeshFilter>(true);
    // The size must exceed the index, or the read below would run past the end of the string.
    if (!mesh || mesh->mesh.size() <= LetterCharacterPosition) {
        engine::Log::warning("ObstacleObject: letter " + shown.name() + " shows no letter mesh");
        return -1;
    }
    const char letter = mesh->mesh[LetterCharacterPosition];
    InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    DataManager* data = DataManager::instance.get();
    for (size_t i = 0; i < word.size() && i < InfiniteObjectGenerator::LetterBoxes; ++i) {
        // Without a generator no box counts as filled, so a repeated letter matches its first
        // place each time.
        const bool filled = generator && generator->isLetterBoxFilled[i];
        if (word[i] != letter || filled) continue;
        if (data) data->SetDailyLettersCount(data->GetDailyLettersCount() + 1);
        // Marking the box is what sends the next equal letter on to a later place.
        if (generator) generator->isLetterBoxFilled[i] = true;
        return static_cast<int>(i);
    }
    // A letter that belongs nowhere would otherwise fill box 0 and lengthen the word.
    engine::Log::warning(std::string("ObstacleObject: the letter ") + letter +
                         " fits no open place of the word");
    return -1;
}

engine::Routine ObstacleObject::GoBackInTutorial() {
    if (GameManager* game = GameManager::instance.get()) game->goBackinTutorial = true;
    co_await engine::waitSeconds(0.3f);
    // Looked up again after the wait, because the manager may have gone in the meantime. The flag
    // is thus up for about 0.3 seconds.
    if (GameManager* game = GameManager::instance.get()) game->goBackinTutorial = false;

    const InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    engine::GameObject* arrow = generator ? generator->TutorialArrow.get() : nullptr;
    const PlayerController* hero = PlayerController::instance.get();
    // A missing hero counts as lane 0.
    const int lane = hero ? static_cast<int>(hero->getCurrentSlotPosition()) : 0;
    const std::string& trigger = TutorialTrigger::TriggerName;

    std::string clip;
    bool rotate = true;
    float angle = 0;
    // The clip and angle passed in apply only in lane 0. For the Up trigger, lane 0 gives
    // "Anim_Arrow_Up" at 180, while lane 1 gives "Anim_Arrow_Left" at -90.
    auto sideways = [&](const char* centreClip, float centreAngle) {
        if (lane == 1) {
            clip = "Anim_Arrow_Left";
            angle = -90;
        } else if (lane == -1) {
            clip = "Anim_Arrow_Right";
            angle = 90;
        } else {
            clip = centreClip;
            angle = centreAngle;
        }
    };
    if (trigger == "TutorialTriggerUp(Clone)") {
        sideways("Anim_Arrow_Up", 180);
    } else if (trigger == "TutorialTriggerDown(Clone)") {
        // From here on each branch marks the step before its own as complete, so being at the Down
        // trigger means that Up is done.
        Up_Complete = true;
        sideways("Anim_Arrow_Down", 0);
    } else if (trigger == "TutorialTriggerLeft(Clone)") {
        Down_Complete = true;
        clip = "Anim_Arrow_Left";
        rotate = false;
    } else if (trigger == "TutorialTriggerRight(Clone)") {
        Left_Complete = true;
        sideways("Anim_Arrow_Left", -90);
    } else {
        co_return;
    }
    // Tested after the branches, so the progress flags are set even when there is no arrow to
    // show.
    if (!arrow) co_return;
    if (engine::Animation* animation = arrow->getComponentInChildren<engine::Animation>(true))
        animation->play(clip);
    if (rotate) {
        // Only z is replaced; x and y keep the arrow's present tilt.
        const engine::Vector3 euler = arrow->transform().localRotation().eulerAngles();
        arrow->transform().setLocalRotation(engine::Quaternion::euler(euler.x, euler.y, angle));
    }
}

void ObstacleObject::defineKind(engine::ComponentKinds& kinds) {
    auto kind = kinds.define<ObstacleObject>("ObstacleObject");
    defineFields(kind);
}
