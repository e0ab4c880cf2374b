// The scripted player on the "LegalPermissions" scene: it gives the answers of --age and
// --accept-eula through the age picker's and the licence screen's buttons, one step at a time.
#include "Autopilot.h"

#include <algorithm>

#include "ads/AgeGate/AgeScroller.h"
#include "ads/AgeGate/HoldableButton.h"
#include "ads/Legal/LicenseAgreement.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"

namespace {

// Null when nothing under root has that name; the callers then press nothing on that step and try
// again later.
engine::GameObject* childOf(engine::GameObject& root, const char* name) {
    engine::Transform* t = root.transform().findDeep(name);
    return t ? &t->gameObject() : nullptr;
}

// Takes the first component whose object is active all the way up the hierarchy, so a screen that
// exists but is hidden does not count as being up.
template <class T> T* shownOne(engine::Runtime& rt) {
    for (T* component : rt.findObjectsOfType<T>())
        if (component->gameObject().activeInHierarchy()) return component;
    return nullptr;
}

} // namespace

void Autopilot::setLegalAnswers(std::optional<int> age, bool acceptEula) {
    legalAge_ = age;
    acceptEula_ = acceptEula;
}

// Reached again and again while an answer is missing; the remembered screen keeps the message to
// one line for each wait.
void Autopilot::waitAtLegal(double seconds, const char* screen, const char* flag) {
    if (legalWaitShown_ == screen) return;
    legalWaitShown_ = screen;
    std::fprintf(out_, "t=%6.2fs waits at the %s screen: start with %s to answer it\n", seconds, screen,
                 flag);
}

// True on every frame of the legal scene, even one that only waits, and false in any other scene.
// The licence is looked at only when no age picker is shown.
bool Autopilot::answerLegal(double seconds) {
    if (rt_.activeScene().name() != "LegalPermissions") return false;
    // A player's pace: one step every quarter second, the hold aside.
    if (seconds < nextLegalStep_) return true;

    if (AgeGate::AgeScroller* picker = shownOne<AgeGate::AgeScroller>(rt_)) {
        if (!legalAge_) {
            waitAtLegal(seconds, "age", "--age N");
            return true;
        }
        // Kept within the picker's range, so that the hold has a value it can stop at.
        const int target = std::clamp(*legalAge_, 1, AgeGate::AgeScroller::MAX_AGE);
        const int age = picker->SliderAge();
        // The button is let go on the target or past it. With plus held toward 30, an age of 29
        // keeps holding, 30 releases, and so does 32; the step after that finds 32 above the
        // target and holds minus.
        if (holding_ && (age == target || (age < target) != (holdDirection_ > 0))) {
            holding_->OnPointerUp();
            holding_->OnPointerExit();
            holding_.reset();
            nextLegalStep_ = seconds + 0.25;
            return true;
        }
        if (holding_) return true;
        if (age != target) {
            holdDirection_ = age < target ? 1 : -1;
            engine::GameObject* button = childOf(picker->gameObject(), holdDirection_ > 0 ? "Plus" : "Minus");
            holding_ = button ? button->getComponent<AgeGate::HoldableButton>() : nullptr;
            if (!holding_) return true;
            std::fprintf(out_, "t=%6.2fs holds %s to %d on the age screen\n", seconds,
                         holdDirection_ > 0 ? "plus" : "minus", target);
            // The next step time is left alone here, so the age is checked on every frame of the
            // hold rather than every quarter second.
            holding_->OnPointerEnter();
            holding_->OnPointerDown();
            return true;
        }
        if (engine::GameObject* confirm = childOf(picker->gameObject(), "Confirm");
            confirm && engine::ui::press(*confirm) == engine::ui::PressResult::Pressed)
            std::fprintf(out_, "t=%6.2fs confirms the age %d\n", seconds, target);
        nextLegalStep_ = seconds + 0.25;
        return true;
    }

    if (LicenseAgreement* licence = shownOne<LicenseAgreement>(rt_)) {
        if (!acceptEula_) {
            waitAtLegal(seconds, "licence", "--accept-eula");
            return true;
        }
        // Set before either press, so ticking and accepting are separate steps, and a press that
        // did not take is repeated a quarter second later.
        nextLegalStep_ = seconds + 0.25;
        // Accept waits for a step that finds the tick mark on; a box already ticked is not pressed
        // again.
        if (licence->TickMark && !licence->TickMark->activeSelf()) {
            if (engine::GameObject* box = childOf(licence->gameObject(), "CheckBox");
                box && engine::ui::press(*box) == engine::ui::PressResult::Pressed)
                std::fprintf(out_, "t=%6.2fs ticks the licence's check box\n", seconds);
            return true;
        }
        if (licence->AcceptBtn &&
            engine::ui::press(licence->AcceptBtn->gameObject()) == engine::ui::PressResult::Pressed)
            std::fprintf(out_, "t=%6.2fs accepts the licence\n", seconds);
    }
    return true;
}
