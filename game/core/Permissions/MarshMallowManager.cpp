/*
 * Holds the game at a storage-permission gate before its next scene. After a short wait
 * StartSequence either loads that scene at once or leaves the popup up, whose button sends the
 * system request. The answer arrives in OnPermissionStatus, which goes on to the next scene or,
 * after a final refusal, points the button at the app's settings. When the player comes back from
 * there, onApplicationPause asks once more. Manager and popup share the hasUserGoneToSettings flag
 * and the "ExternalGranted" preference.
 */
#include "core/Permissions/MarshMallowManager.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "services/AndroidPlugin/PluginCall.h"
#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/Permissions/AndroidPermissionUtil.h"
#include "services/Utils/Debug.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"

bool MarshMallowManager::ExternalGranted = false;
bool MarshMallowManager::LocationGranted = false;
bool MarshMallowManager::AppSettingPopup = false;
bool MarshMallowManager::hasUserGoneToSettings = false;

namespace {
const std::string& StoragePermission() {
    return AndroidPermissionUtil::PERMISSION_WRITE_EXTERNAL_STORAGE;
}
} // namespace

// Only the flags in memory go back to false; the stored "ExternalGranted" preference keeps its
// value.
void MarshMallowManager::ResetForNewLaunch() {
    ExternalGranted = false;
    LocationGranted = false;
    AppSettingPopup = false;
    hasUserGoneToSettings = false;
}

void MarshMallowManager::onEnable() {
    engine::Log::info("MarshMallowManager enabled");
}
void MarshMallowManager::onDisable() {
    engine::Log::info("MarshMallowManager disabled");
}

void MarshMallowManager::onDestroy() {
    // The handler leaves the shared callback list before the base's onDestroy, which a subclass
    // must call itself: it makes Instance return null from then on.
    if (subscribed_) AndroidPermissionUtil::OnPermissionRequestCallback.Remove(answerToken_);
    subscribed_ = false;
    MBSingleton<MarshMallowManager>::onDestroy();
}

void MarshMallowManager::start() {
    startRoutine("StartSequence", StartSequence(this));
}

// Static and given a handle, because the manager may be destroyed during the wait; the handle then
// reads as null and the routine ends without touching it.
engine::Routine MarshMallowManager::StartSequence(engine::Handle<MarshMallowManager> self) {
    co_await engine::waitSeconds(0.5f);
    if (!self) co_return;
    MarshmallowPopUp* popup = self->m_marshmallowpopup.get();
    if (popup) popup->EnablePopup();
    // The version is tested first, so below API level 23, say on 22, the permission is not queried
    // and the next scene loads directly.
    if (DeviceInfoManager::GetDeviceAPILevel() < MIN_API_LEVEL_FOR_RUNTIME_PERMISSIONS ||
        MarshmallowPopUp::isPermissionGranted(StoragePermission())) {
        if (popup) popup->gameObject().setActive(false);
        self->LoadNextScene();
    } else if (popup) {
        popup->gameObject().setActive(true);
    }
    // Its settings and answer handlers must outlive the scene it loads.
    self->gameObject().dontDestroyOnLoad();
}

void MarshMallowManager::LoadNextScene() {
    gameObject().runtime().loadScene(NextScene);
}

void MarshMallowManager::AskMarshmallowPermission() {
    // The handler is added before the request goes out, so the answer finds it in place. Later
    // calls skip this block but still send a new request.
    if (!subscribed_) {
        engine::Handle<MarshMallowManager> self(this);
        answerToken_ =
            AndroidPermissionUtil::OnPermissionRequestCallback.Add([self](const PermissionData& data) {
                if (self) self->OnPermissionStatus(data);
            });
        subscribed_ = true;
    }
    AndroidPermissionUtil::RequestPermissionForAndroid(StoragePermission(), RATIONALE, "Next", "", "");
}

void MarshMallowManager::OnPermissionStatus(const PermissionData& permissionData) {
    engine::Log::info("MarshMallowManager: permission answer " + permissionData.ToString());
    Debug::Log("CbPermissionStatus->>Called, data: " + permissionData.ToString());
    MarshmallowPopUp* popup = m_marshmallowpopup.get();
    if (AndroidPermissionUtil::IsPermissionGranted(permissionData.Permission())) {
        if (permissionData.Permission() == StoragePermission()) {
            engine::Prefs::setInt("ExternalGranted", 1);
            ExternalGranted = true;
        }
        // The stored preference decides, not the permission just answered: a grant of some other
        // permission also moves on if storage was granted earlier, and otherwise changes nothing.
        if (engine::Prefs::getInt("ExternalGranted") == 1) {
            if (popup) popup->HidePopUp();
            LoadNextScene();
        }
        return;
    }
    // The player can still ask again from the popup.
    if (permissionData.CanShowRationalDialog()) return;
    // Reached only when the permission was refused and no rationale may be shown. The popup comes
    // back with its button leading to the app's settings.
    if (!popup) return;
    popup->gameObject().setActive(true);
    if (engine::GameObject* panel = popup->MessagePanel()) panel->setActive(true);
    if (popup->Yes_btn) {
        engine::Handle<MarshmallowPopUp> target(popup);
        popup->Yes_btn->setHandler("GoToAppSettings", [target] {
            if (target) target->GoToAppSettings();
        });
    }
    if (popup->Yesbtn_label) popup->Yesbtn_label->setText("App Settings");
    if (!MarshmallowPopUp::isPermissionGranted(StoragePermission()) && popup->Popup_Desc)
        popup->Popup_Desc->setText(
            "To play " + GameName + ", please go to \nSettings - Apps -" + GameName +
            "- Permissions \nto grant access to Storage Permission: \nPhotos / Media / Files");
}

void MarshMallowManager::onDialogClicked(DialogButton clickedButton) {
    if (clickedButton == DialogButton::NEGATIVE) {
        engine::Application::quit();
    } else if (clickedButton == DialogButton::POSITIVE) {
        hasUserGoneToSettings = true;
        AndroidPermissionUtil::OpenAppSettings();
    }
}

void MarshMallowManager::onApplicationPause(bool paused) {
    if (paused || !hasUserGoneToSettings) return;
    // ExternalGranted is set in OnPermissionStatus, so a grant made on the settings screen has not
    // reached it yet and the request goes out in that case too. Clearing the flag afterwards
    // limits this to one request per trip; ordinary resumes do nothing.
    if (!ExternalGranted)
        AndroidPermissionUtil::RequestPermissionForAndroid(StoragePermission(), RATIONALE, "Next", "Exit",
                                                           "");
    hasUserGoneToSettings = false;
}

void MarshmallowPopUp::start() {
    if (m_bg) m_bg->setActive(false);
}

bool MarshmallowPopUp::isPermissionGranted(const std::string& permission) {
    return PluginCall::Bool("PermissionPatch", "isPermissionGranted", {PluginCall::Activity(), permission});
}

engine::GameObject* MarshmallowPopUp::MessagePanel() const {
    engine::Transform* child = gameObject().transform().getChild(0);
    return child ? &child->gameObject() : nullptr;
}

void MarshmallowPopUp::EnablePopup() {
    if (m_bg) m_bg->setActive(true);
    if (!engine::Prefs::hasKey("LocationGranted")) engine::Prefs::setInt("LocationGranted", 0);
    // Only a missing key is set to 0, so a 1 stored by an earlier grant survives.
    if (!engine::Prefs::hasKey("ExternalGranted")) engine::Prefs::setInt("ExternalGranted", 0);
    // With the permission already held, the panel, button and texts stay as they are;
    // StartSequence then deactivates the whole popup.
    if (isPermissionGranted(StoragePermission())) return;
    if (engine::GameObject* panel = MessagePanel()) panel->setActive(true);
    if (Yes_btn) {
        engine::Handle<MarshmallowPopUp> self(this);
        Yes_btn->setHandler("AskPermission", [self] {
            if (self) self->AskPermission();
        });
    }
    if (Yesbtn_label) Yesbtn_label->setText("Ok");
    // Instance gives null once a manager has been destroyed, hence the fallback name.
    const MarshMallowManager* manager = MarshMallowManager::Instance();
    const std::string name = manager ? manager->GameName : std::string("Runner");
    if (Popup_Desc)
        Popup_Desc->setText(
            "To play " + name +
            " we need to access the following - \nSTORAGE: For saving game data & progression.");
}

void MarshmallowPopUp::AskPermission() {
    if (engine::GameObject* panel = MessagePanel()) panel->setActive(false);
    if (MarshMallowManager* manager = MarshMallowManager::Instance()) manager->AskMarshmallowPermission();
}

void MarshmallowPopUp::GoToAppSettings() {
    // Set before leaving the app, since onApplicationPause reads it on the way back.
    MarshMallowManager::hasUserGoneToSettings = true;
    AndroidPermissionUtil::OpenAppSettings();
}

void MarshmallowPopUp::OnNobtnClick() {
    engine::Application::quit();
}

void MarshmallowPopUp::HidePopUp() {
    InfiniteRunnerStarterPackUtility::ActiveRecursively(&gameObject().transform(), false);
}

void Default::start() {
    if (auto* manager = gameObject().getComponent<MarshMallowManager>()) manager->setEnabled(true);
}
