#pragma once
// The storage-permission prompt: on Android 6 and later the game goes on to the next scene only once
// it may write external storage; the popup explains why, offers the system request, and sends the
// player to the app's system settings when the request was refused for good. No code loads this
// scene; a build places it in the scene chain where wanted.
#include <string>

#include "core/Singletons/MBSingleton.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "services/EventList.h"
#include "services/Permissions/AndroidUtil.h"
#include "services/Permissions/PermissionData.h"

class MarshmallowPopUp;

class MarshMallowManager : public MBSingleton<MarshMallowManager> {
public:
    static constexpr int MIN_API_LEVEL_FOR_RUNTIME_PERMISSIONS = 23;
    static constexpr const char* RATIONALE =
        "Enable Storage permission to allow the app to read the game data from storage in order to save game "
        "progress. Without access to the device's storage game can not be played";

    static bool ExternalGranted;
    static bool LocationGranted;
    static bool AppSettingPopup;
    static bool hasUserGoneToSettings;

    std::string NextScene = "Splash";
    std::string GameName = "Runner";
    engine::Handle<MarshmallowPopUp> m_marshmallowpopup;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;

    void AskMarshmallowPermission();
    void OnPermissionStatus(const PermissionData& permissionData);
    static void onDialogClicked(DialogButton clickedButton);

    // Forgets the class-wide flags, as a new launch does.
    static void ResetForNewLaunch();

private:
    static engine::Routine StartSequence(engine::Handle<MarshMallowManager> self);
    void LoadNextScene();
    // The answer handler is subscribed once, however often the player asks: one answer, one load.
    EventList<const PermissionData&>::Token answerToken_ = 0;
    bool subscribed_ = false;
};

class MarshmallowPopUp : public engine::Component {
public:
    engine::Handle<engine::ui::Label> Popup_Desc;
    engine::Handle<engine::ui::Button> Yes_btn;
    engine::Handle<engine::ui::Label> Yesbtn_label;
    engine::Handle<engine::GameObject> m_bg;

    void start() override;

    static bool isPermissionGranted(const std::string& permission);
    void EnablePopup();
    void AskPermission();
    void GoToAppSettings();
    void OnNobtnClick();
    void HidePopUp();
    // The first child: the message panel.
    engine::GameObject* MessagePanel() const;
};

// Enables the prompt on its own object when the object starts.
class Default : public engine::Component {
public:
    void start() override;
};
