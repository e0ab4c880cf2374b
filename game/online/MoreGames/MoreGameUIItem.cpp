/*
 * Shows one promoted game and opens its store page. Init keeps its own copy of the game record and
 * SetData paints banner, button and label from it, skipping widgets that are not set. start routes
 * both buttons to OnOpenURLClick, which checks the link kept by Init.
 */
#include "online/MoreGames/MoreGameUIItem.h"

#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "online/MoreGames/VXMoreGameManger.h"
#include "platform/Services.h"
#include "services/Utils/Debug.h"

namespace VXMoreGames {

void MoreGameUIItem::start() {
    for (engine::ui::Button* b : {_openURLBtn.get(), _downloadBtn.get()})
        if (b) b->setHandler("OnOpenURLClick", [this] { OnOpenURLClick(); });
}

void MoreGameUIItem::Init(const StructGameInfo& game, engine::ui::RectTransform* viewPort) {
    m_GameInfo = game;
    SetData(viewPort);
}

void MoreGameUIItem::SetData(engine::ui::RectTransform* viewPort) {
    if (_image) {
        _image->setTexture(m_GameInfo.m_Image);
        _image->setNativeSize();
    }
    if (_downloadBtn) {
        engine::ui::ColorBlock colors = _downloadBtn->colors();
        colors.normalColor = colors.highlightedColor = colors.pressedColor = colors.disabledColor =
            m_GameInfo.DownloadBtnColor();
        _downloadBtn->setColors(colors);
        if (auto* label = _downloadBtn->gameObject().getComponentInChildren<engine::ui::Label>(true)) {
            label->setText(m_GameInfo.DownloadBtnTxt());
            label->setColor(m_GameInfo.DownloadBtnTxtColor());
        }
    }
    if (VXMoreGameManger::m_MoreGamesOrientation == MOREGAMES_ORIENTATION::LANDSCAPE && viewPort) {
        // Half the gap between the view and a height of 1536: a view 1080 high gives (1536 - 1080)
        // * 0.5 = 228.
        const float y = (1536 - viewPort->height()) * 0.5f;
        if (_image) _image->transform().setLocalPosition({0, y, 1});
        if (_downloadBtn) {
            const engine::Vector3 p = _downloadBtn->transform().localPosition();
            // The banner's place is set outright, but the button moves from where it stands, here
            // by 456. A second SetData on the same item would move it again, so fill each item
            // once.
            _downloadBtn->transform().setLocalPosition({p.x, p.y + 2 * y, p.z});
        }
    }
}

void MoreGameUIItem::OnOpenURLClick() {
    const std::string& link = m_GameInfo.StoerURL();
    if (!VXMoreGameManger::IsOpenableStoreLink(link)) {
        Debug::Log("MoreGameUIItem: store link refused (only http, https and market: pages open) for " +
                   m_GameInfo.m_GameName);
        return;
    }
    platform::Services::current().urls().openUrl(link);
}

} // namespace VXMoreGames
