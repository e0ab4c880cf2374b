#pragma once
// "Splash": starts Play Games, asks for advertising consent, starts the ad mediation and loads the
// main scene in the background behind a progress bar.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/ProgressBar.h"

class LoadMainSceneFromSplash : public engine::Component {
public:
    static constexpr int MAIN_SCENE_BUILD_INDEX = 4;

    // The loading bar, with children "Foreground" and "Thumb"; may be absent.
    engine::Handle<engine::ui::ProgressBar> progressBar;

    // The stored age rounded to a whole number (halves to even), or 16 when none is stored.
    static int PlayerAge();

    void awake() override;
    void start() override;
    engine::Routine LoadNextScene(float duration);

private:
    void CheckGoogleCMP();
    void ShowBarParts(bool shown);
};

// Scene components without behaviour.
class VXInitManager : public engine::Component {};
class SplashDelay : public engine::Component {};
