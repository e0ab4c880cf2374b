/*
 * Turns the hero's contact with a tutorial trigger into the next arrow hint and into progress
 * reports. onTriggerEnter lets a contact through only while GameManager shows the tutorial, then
 * picks a pass method by a piece of the object's name. Past the first step, a pass method reports
 * the step before its own, since reaching the next trigger is what counts as having finished it.
 * The step flags are static on ObstacleObject and the arrow belongs to the track generator, so the
 * triggers share both. passEnd closes the tutorial.
 */
#include "runner/Triggers/TutorialTrigger.h"

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/Analytics/VXAnalyticsManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/animation/Animation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Label.h"
#include "online/GPGSAchievement.h"
#include "online/GPGSManager.h"
#include "progression/AchievementManager.h"
#include "runner/Player/PlayerController.h"
#include "runner/Triggers/TrackTriggers.h"
#include "ui/GUIManager.h"
#include "ui/Localization/Fix3dTextCS.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteObjects/ObstacleObject.h"

namespace {

// The end trigger's distance depends on the name with its "(Clone)" ending, while onTriggerEnter
// looks only for the part before it.
constexpr const char* EndName = "TutorialTriggerEnd(Clone)";
// The tutorial's Play Games achievement is the first slot.
constexpr size_t TutorialAchievementSlot = 0;

engine::GameObject* arrow() {
    const InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    return generator ? generator->TutorialArrow.get() : nullptr;
}

void showArrow() {
    if (engine::GameObject* a = arrow()) a->setActive(true);
}

// Plays the clip (none: keeps the one playing) and turns the arrow about its view axis.
void pointArrow(const char* clip, float degrees) {
    engine::GameObject* a = arrow();
    if (!a) return;
    if (clip)
        if (engine::Animation* animation = a->getComponent<engine::Animation>()) animation->play(clip);
    // The angle is set even without a clip or an Animation, so a null clip still turns the arrow.
    a->transform().setLocalEulerAngles({0, 0, degrees});
}

SlotPosition heroLane() {
    const PlayerController* hero = PlayerController::instance.get();
    // Without a hero the lane counts as the centre, so the step's own arrow is shown.
    return hero ? hero->getCurrentSlotPosition() : SlotPosition::Center;
}

// With passUp's arguments, a hero in the right lane gets the left arrow at -90 degrees; one in the
// centre gets the up arrow at 180.
void pointArrowFromLane(const char* centreClip, float centreAngle) {
    // From a side lane the arrow points back to the centre; from the centre it shows the step's own move.
    switch (heroLane()) {
    case SlotPosition::Right:
        pointArrow("Anim_Arrow_Left", -90);
        break;
    case SlotPosition::Left:
        pointArrow("Anim_Arrow_Right", 90);
        break;
    case SlotPosition::Center:
        pointArrow(centreClip, centreAngle);
        break;
    }
}

// The maker's event for a finished step, once per launch.
void stepDone(bool& done, const char* step) {
    if (done) return;
    done = true;
    VXAnalyticsManager::SendEvent_LittleDuravek("FTUE", step, "", "", "", "", "", "", "", "", "", "", "", "",
                                                "");
}

// Whether the step was reached before, as the saved value under the previous trigger's name says.
bool reachedBefore(const char* previousTrigger) {
    // A missing value reads as 0, which means not reached.
    return engine::Prefs::getInt(previousTrigger, 0) != 0;
}

} // namespace

// Gravity is switched off so that the trigger stays where it is placed here. The position is
// local, so the distance counts from the parent.
void TutorialTrigger::awake() {
    if (engine::Rigidbody* body = gameObject().getComponent<engine::Rigidbody>()) body->useGravity = false;
    const bool end = gameObject().name().find(EndName) != std::string::npos;
    transform().setLocalPosition({0, 0, end ? EndTriggerDistance : _TriggerDistance});
    removeClipPlayer();
}

void TutorialTrigger::start() {
    removeClipPlayer();
}

void TutorialTrigger::removeClipPlayer() {
    // Disabling comes first so that no clip plays on should the destroy take effect later. The
    // second call, from start, does nothing if the player is already gone.
    if (engine::Animation* clips = gameObject().getComponent<engine::Animation>()) {
        clips->setEnabled(false);
        clips->destroy();
    }
}

void TutorialTrigger::onTriggerEnter(engine::Collider& other) {
    const GameManager* game = GameManager::instance.get();
    if (!game || !game->showTutorial || !IsOnLayer(other, "Player")) return;
    const std::string& name = gameObject().name();
    const auto has = [&name](const char* step) { return name.find(step) != std::string::npos; };
    if (has("TutorialTriggerUp"))
        passUp();
    else if (has("TutorialTriggerDown"))
        passDown();
    else if (has("TutorialTriggerLeft"))
        passLeft();
    else if (has("TutorialTriggerRight"))
        passRight();
    else if (has("TutorialTriggerEnd"))
        passEnd();
    else
        return;
    // Reached only for a recognised step; other names leave the last one standing.
    TriggerName = name;
}

// Nothing comes before the first step, so nothing is reported here.
void TutorialTrigger::passUp() {
    showArrow();
    pointArrowFromLane("Anim_Arrow_Up", 180);
}

void TutorialTrigger::passDown() {
    // The saved value holds back only the Firebase event; stepDone goes by its own flag.
    triggeredEvent = reachedBefore("TutorialTriggerUp");
    if (!triggeredEvent) FirebaseAnalyticsManager::SendAnalyticEvent_FTUE(A_TutorialStage::Jump);
    showArrow();
    stepDone(ObstacleObject::Up_Complete, "Up");
    pointArrowFromLane("Anim_Arrow_Down", 0);
}

void TutorialTrigger::passLeft() {
    stepDone(ObstacleObject::Down_Complete, "Down");
    triggeredEvent = reachedBefore("TutorialTriggerDown");
    if (!triggeredEvent) FirebaseAnalyticsManager::SendAnalyticEvent_FTUE(A_TutorialStage::Skid);
    showArrow();
    // Points left whatever the hero's lane, unlike the steps that go through pointArrowFromLane.
    pointArrow("Anim_Arrow_Left", -90);
}

void TutorialTrigger::passRight() {
    showArrow();
    stepDone(ObstacleObject::Left_Complete, "Left");
    triggeredEvent = reachedBefore("TutorialTriggerLeft");
    if (!triggeredEvent) FirebaseAnalyticsManager::SendAnalyticEvent_FTUE(A_TutorialStage::Left);
    // In the centre lane the null clip leaves the running one in place and only turns the arrow to
    // 90 degrees.
    pointArrowFromLane(nullptr, 90);
}

void TutorialTrigger::passEnd() {
    // Once this is false, onTriggerEnter turns down further contacts.
    if (GameManager* game = GameManager::instance.get()) game->showTutorial = false;
    if (engine::GameObject* a = arrow()) a->setActive(false);
    if (DataManager* data = DataManager::instance.get()) data->setTutorialState(false);
    if (AchievementManager* achievements = AchievementManager::instance.get())
        achievements->AchievementComplete("Complete_Tutorial");
    if (GPGSManager* games = GPGSManager::Instance())
        games->UnlockAchievement(GPGSAchievement::AchievementArray[TutorialAchievementSlot]);
    if (GUIManager* gui = GUIManager::instance.get())
        if (engine::GameObject* pause = gui->pauseButton.get()) pause->setActive(true);
    stepDone(ObstacleObject::Right_Complete, "Right");
    triggeredEvent = reachedBefore("TutorialTriggerRight");
    if (!triggeredEvent) FirebaseAnalyticsManager::SendAnalyticEvent_FTUE(A_TutorialStage::Right);
    FirebaseAnalyticsManager::SendAnalyticEvent_tutorial_complete();
    GUIManager* gui = GUIManager::instance.get();
    // Only the notification needs the GUI, so the saving and the reports are done before this
    // exit.
    if (!gui) return;
    if (engine::ui::Label* label = gui->missionNotificationText.get()) {
        // A localiser on the label would put its own text back the next time the label is shown.
        if (auto* localiser = label->gameObject().getComponent<Fix3dTextCS>())
            localiser->text = CompletedText;
        label->setText(CompletedText);
    }
    gui->ShowMissionNotification();
}
