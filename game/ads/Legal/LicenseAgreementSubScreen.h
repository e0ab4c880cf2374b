#pragma once
// One text window of the licence screen: its heading toggles it, its scroll area holds the text.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"

class LicenseAgreementSubScreen : public engine::Component {
public:
    engine::Handle<engine::ui::ScrollRect> scrollRect;
    engine::Handle<engine::ui::Label> body;

    // Back to the first line, the coasting stopped.
    void ScrollToTop();
};
