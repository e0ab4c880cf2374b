#pragma once
// The cross-promotion screen: a carousel of one page per promoted game, page dots, arrows and a close
// button, recoloured for the game in the middle. One object per opening, destroyed on closing.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "online/MoreGames/GameInfoSo.h"
#include "online/MoreGames/ScrollController.h"

namespace VXMoreGames {

class MoreGameScreen : public engine::Component {
public:
    // Set in the screen's template.
    engine::Handle<engine::GameObject> m_MoreGameCanvas;
    engine::Handle<engine::ui::Button> m_btnClose, m_btnLeft, m_btnRight;
    std::shared_ptr<const engine::Template> m_objMoreGaMePrefab;
    std::shared_ptr<const engine::Template> m_ToggleObj;
    engine::Handle<engine::GameObject> m_ScrollViewParent;
    engine::Handle<engine::GameObject> m_dotTrasform;
    engine::Handle<engine::ui::RectTransform> m_viewPort;
    engine::Handle<SnapController> m_snapCont;
    engine::Handle<ScrollController> m_ScrollController;
    engine::Handle<engine::ui::Sprite> m_AdImage;

    std::vector<engine::Handle<engine::ui::Toggle>> m_toggleList;
    std::shared_ptr<GameInfoSo> m_MoreGameInfo;
    bool bSnapFirstTime = true;
    int m_preToggleIndex = 0;

    // Seconds between the back key and the closing.
    static constexpr float BackKeyDelay = 0.2f;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void ShowMoreGames(int index);
    void ScrollToNext(bool previous);
    void OnCloseBtnClick();
    void OnCenterIndex(int index);
    void Init();
    void SetDot();
    void Snap();
    void ChangeArrowAndDotColor(int index);
    static void SetButtonColor(engine::ui::Button* button, engine::Color color);

private:
    int centerToken_ = 0;
    engine::Handle<ScrollController> hooked_;
};

} // namespace VXMoreGames
