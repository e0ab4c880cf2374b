#pragma once
// The in-game text popup of the legal documents: one heading, the content object the manager chose,
// an OK button and the links inside the texts. Hiding it hides every content object, so the next
// text opens alone.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "ui/GUIClickEventReceiver.h"

class PopUp_Eula : public engine::Component {
public:
    static inline engine::Handle<PopUp_Eula> instance;

    // Set in the interface file.
    engine::Handle<GUIClickEventReceiver> Ok_btn;
    std::vector<engine::Handle<GUIClickEventReceiver>> privacyButtons;
    std::vector<engine::Handle<GUIClickEventReceiver>> termsButtons;
    engine::Handle<GUIClickEventReceiver> kelmPrivacyButton;
    engine::Handle<engine::ui::Label> Header;
    engine::Handle<engine::GameObject> eulaHolder;
    engine::Handle<engine::GameObject> privacyHolder;
    engine::Handle<engine::GameObject> termsHolder;
    std::vector<engine::Handle<engine::ui::ScrollView>> Eula_scroller;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void PopUp_Call(const std::string& heading);
    void PopUp_OkBtn();
    void OpenKelmUrl();
};
