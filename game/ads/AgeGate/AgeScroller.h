#pragma once
// The age picker of the "LegalPermissions" scene: a slider of whole years with minus and plus buttons
// that repeat while held, an age label and a confirm button that shows once an age is chosen.
#include <string>

#include "ads/AgeGate/SerializableEvent.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"

namespace AgeGate {

class AgeScroller : public engine::Component {
public:
    static constexpr const char* LEGAL_AGE_KEY = "Legal_Age";
    // The slider's top in years, shown as "65+". The engine's slider runs 0..1: a year is 1/65 of it.
    static constexpr int MAX_AGE = 65;

    // Set in the scene.
    engine::Handle<engine::ui::Slider> slider;
    engine::Handle<engine::ui::Label> ageText;
    engine::Handle<engine::GameObject> activeButton;
    engine::Handle<engine::GameObject> disabledButton;
    engine::Handle<engine::AudioSource> tapSfx;
    bool webSync = false;
    SerializableEvent OnMinorAgeSelection;
    // The screen the scene goes on with once an age is confirmed: the licence screen.
    engine::Handle<engine::GameObject> nextScreen;

    void awake() override;
    void update() override;
    void onApplicationPause(bool paused) override;

    void ButtonDown(int direction);
    void ButtonReleased();
    void SelectAge();
    void OnHyperlinBtnClick(const std::string& link);

    void Scroll(int direction);
    void Initialize();
    void CheckInput();
    void UpdateElements();
    void OnSelectAgeAndroidPermission();
    static bool GetSFXState();

    // The slider's value in whole years (0: nothing chosen yet).
    int SliderAge() const;
    int HeldDirection() const { return buttonDown; }

private:
    void SetSliderAge(int age);
    void PlayTap();

    const float scrollSpeed = 10;
    float buttonTimer = 0;
    int buttonDown = 0;
};

} // namespace AgeGate
