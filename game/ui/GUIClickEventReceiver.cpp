#include "ui/GUIClickEventReceiver.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

std::string GUIClickEventReceiver::clickDescription() const {
    return std::string(ClickTypeName(clickType)) + "(" + std::to_string(static_cast<int>(clickType)) + ")";
}

void GUIClickEventReceiver::OnClick() {
    engine::Log::info("GUIClickEventReceiver: " + gameObject().name() + " pressed, command " +
                      clickDescription() + " not wired yet");
}
