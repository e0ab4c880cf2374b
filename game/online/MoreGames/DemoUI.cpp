/*
 * Connects a button and its picture to the cross-promotion manager. The manager's events drive it:
 * once initialised, the picture is set and the launch showing is requested, and each close
 * refreshes the picture.
 */
#include "online/MoreGames/DemoUI.h"

#include "engine/GameObject.h"
#include "online/MoreGames/VXMoreGameManger.h"
#include "services/VXPluginsManager.h"

namespace VXMoreGames {

void DemoUI::awake() {
    VXPluginsManager::Initialize();
    VXMoreGameManger::Initialize(MOREGAMES_ORIENTATION::LANDSCAPE);
    if (m_btnMoreGames) m_btnMoreGames->setHandler("OnShowMoreGames", [this] { OnShowMoreGames(); });
}

void DemoUI::onEnable() {
    // The handlers capture this, so the tokens are kept for onDisable to remove exactly these two.
    initToken_ = VXMoreGameManger::OnInitilise.Add([this] { OnInitilise(); });
    closeToken_ = VXMoreGameManger::OnMoreGameClose.Add([this] { OnMoreGameClose(); });
}

void DemoUI::onDisable() {
    VXMoreGameManger::OnInitilise.Remove(initToken_);
    VXMoreGameManger::OnMoreGameClose.Remove(closeToken_);
}

void DemoUI::RefreshButtonPicture() {
    VXMoreGameManger* manager = VXMoreGameManger::Instance();
    if (manager && m_btnImage) m_btnImage->setTexture(manager->GetMoreGamePreviewImage());
}

void DemoUI::OnInitilise() {
    VXMoreGameManger* manager = VXMoreGameManger::Instance();
    // The event alone is not enough: without a manager that reports itself initialised, neither
    // picture nor screen is touched.
    if (!manager || !manager->bIsMoreGameInitilized()) return;
    RefreshButtonPicture();
    manager->ShowMoreGamesOnLaunch();
}

void DemoUI::OnMoreGameClose() {
    RefreshButtonPicture();
}

void DemoUI::OnShowMoreGames() {
    VXMoreGameManger* manager = VXMoreGameManger::Instance();
    if (manager && manager->bIsMoreGameInitilized()) manager->ShowMoreGames();
}

} // namespace VXMoreGames
