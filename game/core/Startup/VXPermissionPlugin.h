#pragma once
// The boot scene's object: starts the service layer, shows the logo, starts the remote configuration
// and, once it has answered, loads "QualityCheck".
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class VXPermissionPlugin : public engine::Component {
public:
    static constexpr const char* BG_IMAGE_NAME = "tarsen_bg_image.jpg";

    // The logo holder; may be absent.
    engine::Handle<engine::GameObject> texturesHolder;

    void awake() override;
    void start() override;
    void onApplicationPause(bool paused) override;

    void StartGame(bool result);
    void LoadNextScene();

private:
    void StartLogoSequence();
    engine::Routine LogoDelay();
    engine::Routine LoadScene();
    bool sequenceStarted_ = false;
};
