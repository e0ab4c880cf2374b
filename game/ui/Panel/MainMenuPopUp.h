#pragma once
// The leave-run confirmation. During a run it warns that the run's progress will be lost.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "ui/Localization/Fix3dTextCS.h"

class MainMenuPopUp : public engine::Component {
public:
    // The description's label localiser, set in the scene.
    engine::Handle<Fix3dTextCS> m_desc;

    void SetProgressionLostText() {
        if (Fix3dTextCS* desc = m_desc.get()) desc->TextFixer("PROGRESS_LOST");
    }
};
