#pragma once
// The one-button message popup every screen shares for short messages: callers show it through the
// screen manager and write into m_desc. Its timer form (the free box's countdown after m_basetext)
// is started by nothing yet.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/Label.h"

class GUIClickEventReceiver;

class FullyUpgradePopUp : public engine::Component {
public:
    // Set in the scene.
    engine::Handle<GUIClickEventReceiver> Ok_btn;
    engine::Handle<engine::ui::Label> m_desc;
    std::string m_basetext;

    void onEnable() override;

    // Shows m_basetext and the free box's remaining time, again every second until the box is free.
    engine::Routine ShowTimer();
};
