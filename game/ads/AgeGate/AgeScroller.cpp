/*
 * Runs the age picker with the slider as the sole holder of the chosen age. Button steps and
 * dragging both change the slider, and each update redraws the label and the confirm buttons from
 * it. SelectAge then stores the age, handles the minor event or the optional permissions, and
 * moves to the next screen.
 */
#include "ads/AgeGate/AgeScroller.h"

#include <algorithm>
#include <cmath>

#include "ads/AgeGate/AgeGateManager.h"
#include "ads/Mediation/AdMediationManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "platform/Services.h"
#include "services/Permissions/AndroidPermissionUtil.h"
#include "services/Utils/Debug.h"
#include "services/VXPluginsManager.h"

namespace AgeGate {

// A readable remote value replaces the stored legal age; otherwise the stored or default one stays
// in force.
void AgeScroller::awake() {
    int remote = 0;
    if (webSync && AgeGateManager::TryReadRemoteLegalAge(remote))
        AgeGateManager::LegalAge(static_cast<float>(remote));
    Initialize();
}

void AgeScroller::Initialize() {
    SetSliderAge(0);
    if (ageText) ageText->setText("0");
}

void AgeScroller::update() {
    // Input goes first, so the label already shows a step made in this frame.
    CheckInput();
    UpdateElements();
}

void AgeScroller::CheckInput() {
    if (buttonDown == 0) return;
    // Gives scrollSpeed / 2 steps per second: a speed of 10 would mean one step every 0.2 seconds.
    buttonTimer += engine::Time::deltaTime() * scrollSpeed * 0.5f;
    if (buttonTimer < 1) return;
    // What is above 1 is dropped: at most one step per frame.
    buttonTimer = 0;
    PlayTap();
    Scroll(buttonDown);
}

void AgeScroller::UpdateElements() {
    const int age = SliderAge();
    if (ageText) ageText->setText(age == MAX_AGE ? std::to_string(MAX_AGE) + "+" : std::to_string(age));
    if (activeButton) activeButton->setActive(age != 0);
    if (disabledButton) disabledButton->setActive(age == 0);
}

// The first step happens at once; CheckInput adds the repeats while the button stays down.
void AgeScroller::ButtonDown(int direction) {
    buttonDown = direction;
    PlayTap();
    Scroll(direction);
}

void AgeScroller::ButtonReleased() {
    // Clearing the timer gives the next press a full interval before its first repeat.
    buttonTimer = 0;
    buttonDown = 0;
}

void AgeScroller::Scroll(int direction) {
    if (direction != -1 && direction != 1) return;
    SetSliderAge(SliderAge() + direction);
}

void AgeScroller::SelectAge() {
    PlayTap();
    // Runs before the screen is hidden, and the next screen follows whichever branch it takes.
    OnSelectAgeAndroidPermission();
    gameObject().setActive(false);
    if (nextScreen) nextScreen->setActive(true);
}

void AgeScroller::OnSelectAgeAndroidPermission() {
    const float age = static_cast<float>(SliderAge());
    AgeGateManager::Age(age);
    engine::Log::error("User Age is " + std::to_string(SliderAge()));
    // A minor's choice goes to the listeners and asks for no permissions. Without listeners it
    // falls through to the log line at the end, as the next test needs the legal age.
    if (age < AgeGateManager::LegalAge() && OnMinorAgeSelection.HasListeners()) {
        OnMinorAgeSelection.Invoke();
        return;
    }
    if (age >= AgeGateManager::LegalAge() && AdMediationManager::IsSDkEnabled(AdSdk::KELM, age)) {
        // The answer is not waited for: the licence screen follows whatever the player answers.
        AndroidPermissionUtil::onAllRequiredPermissionGrantedCallback = [](bool) {};
        VXPluginsManager::InitializeUtilClasses();
        AndroidPermissionUtil::AskOnlyOptionalPermissions(std::nullopt);
        return;
    }
    Debug::Log("AgeScroller.OnSelectAgeAndroidPermission()->>No optional permissions to ask, Age: " +
               std::to_string(SliderAge()));
}

// Sound is on unless "sfx" is stored as 0; a missing key counts as on.
bool AgeScroller::GetSFXState() {
    return !(engine::Prefs::hasKey("sfx") && engine::Prefs::getInt("sfx", 1) == 0);
}

void AgeScroller::OnHyperlinBtnClick(const std::string& link) {
    PlayTap();
    platform::Services::current().urls().openUrl(link);
}

void AgeScroller::onApplicationPause(bool paused) {
    if (!tapSfx) return;
    if (paused) {
        // Only a playing sound is paused and only a paused one resumed, so returning to the game
        // never starts a finished tap.
        if (tapSfx->isPlaying()) tapSfx->pause();
    } else if (tapSfx->isPaused()) {
        tapSfx->unPause();
    }
}

int AgeScroller::SliderAge() const {
    if (!slider) return 0;
    // Rounds instead of truncating, since a stored fraction may come back slightly low and would
    // lose a year. If MAX_AGE were 100, 0.254 would give 25 and 0.256 would give 26.
    return static_cast<int>(std::lround(slider->value() * MAX_AGE));
}

void AgeScroller::SetSliderAge(int age) {
    if (!slider) return;
    // The slider keeps the value inside its range.
    slider->setValue(static_cast<float>(std::clamp(age, 0, MAX_AGE)) / MAX_AGE);
}

void AgeScroller::PlayTap() {
    if (GetSFXState() && tapSfx) tapSfx->play();
}

} // namespace AgeGate
