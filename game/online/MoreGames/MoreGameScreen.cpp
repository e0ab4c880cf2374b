/*
 * Runs the cross-promotion screen: one page per promoted game, with arrows, dots and a close
 * button. ShowMoreGames builds the pages on first use, sets the selected index and snaps to it.
 * From then on the scroll controller reports the centred page through OnCenterIndex, which moves
 * the lit dot and recolours the controls for that game. Closing goes through OnCloseBtnClick,
 * whether from the button or, after a delay, the back key.
 */
#include "online/MoreGames/MoreGameScreen.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/BackKey.h"
#include "online/MoreGames/MoreGameUIItem.h"
#include "online/MoreGames/VXMoreGameManger.h"
#include "services/Utils/Debug.h"

namespace VXMoreGames {

void MoreGameScreen::start() {
    if (m_btnLeft) m_btnLeft->setHandler("ScrollToNext(previous)", [this] { ScrollToNext(true); });
    if (m_btnRight) m_btnRight->setHandler("ScrollToNext(next)", [this] { ScrollToNext(false); });
    if (m_btnClose) m_btnClose->setHandler("OnCloseBtnClick", [this] { OnCloseBtnClick(); });
}

void MoreGameScreen::onEnable() {
    engine::ui::BackKey::claim(*this);
    // ShowMoreGames calls this method directly, so it can run more than once per showing; the
    // check keeps the centre listener from being added twice.
    if (hooked_) return;
    hooked_ = m_ScrollController;
    if (hooked_) centerToken_ = hooked_->OnCenterIndex.add([this](int i) { OnCenterIndex(i); });
}

void MoreGameScreen::onDisable() {
    engine::ui::BackKey::release(*this);
    if (hooked_) hooked_->OnCenterIndex.remove(centerToken_);
    hooked_.reset();
}

void MoreGameScreen::update() {
    // The pending call is looked up by name, so pressing again during the delay does not queue a
    // second close.
    if (engine::Input::getKeyDown(engine::KeyCode::Escape) && !isInvoking("OnCloseBtnClick"))
        invoke(
            "OnCloseBtnClick", [this] { OnCloseBtnClick(); }, BackKeyDelay);
}

void MoreGameScreen::ShowMoreGames(int index) {
    // The screen is shown by the manager before its own first frame: listen from here on.
    onEnable();
    Init();
    if (!m_ScrollController) return;
    m_ScrollController->Setup();
    m_ScrollController->CurrentSelectedIndex(index);
    // Only the first snap waits 0.1 seconds. Snap reads the selected index when it runs, not when
    // it is scheduled.
    if (bSnapFirstTime) {
        invoke(
            "Snap", [this] { Snap(); }, 0.1f);
        bSnapFirstTime = false;
    } else {
        Snap();
    }
}

void MoreGameScreen::Init() {
    VXMoreGameManger* manager = VXMoreGameManger::Instance();
    m_MoreGameInfo = manager ? manager->m_MoreGameInfo : nullptr;
    if (!m_MoreGameInfo || m_MoreGameInfo->GameInfoList.empty()) {
        if (engine::Application::isDebugBuild()) Debug::Log("More games m_MoreGameInfo is empty");
        return;
    }
    // Pages are built only into an empty parent, so showing the same screen again keeps its pages
    // and dots instead of doubling them.
    if (!m_ScrollViewParent || !m_objMoreGaMePrefab || m_ScrollViewParent->transform().childCount() > 0)
        return;
    const auto& games = m_MoreGameInfo->GameInfoList;
    for (const StructGameInfo& game : games) {
        engine::GameObject& page =
            engine::instantiate(*m_objMoreGaMePrefab, &m_ScrollViewParent->transform());
        page.transform().setLocalScale(engine::Vector3::one());
        if (auto* item = page.getComponent<MoreGameUIItem>()) item->Init(game, m_viewPort.get());
    }
    // Dots and arrows make sense only with two or more games; a single game gets no dots and loses
    // both arrows.
    if (games.size() > 1) {
        for (size_t i = 0; i < games.size(); ++i) SetDot();
        if (!m_toggleList.empty() && m_toggleList.front()) m_toggleList.front()->setValue(true);
    } else {
        if (m_btnLeft) m_btnLeft->gameObject().setActive(false);
        if (m_btnRight) m_btnRight->gameObject().setActive(false);
    }
}

// Adds one unlit dot. The list order matters, since OnCenterIndex uses the page index to find the
// dot.
void MoreGameScreen::SetDot() {
    if (!m_ToggleObj || !m_dotTrasform) return;
    engine::GameObject& dot = engine::instantiate(*m_ToggleObj);
    dot.setActive(true);
    dot.transform().setParent(&m_dotTrasform->transform(), false);
    auto* toggle = dot.getComponent<engine::ui::Toggle>();
    if (!toggle) return;
    toggle->setValue(false);
    toggle->refreshGraphic();
    m_toggleList.emplace_back(toggle);
    if (auto* layout = m_dotTrasform->getComponent<engine::ui::HorizontalLayout>()) layout->rebuild();
}

void MoreGameScreen::Snap() {
    if (m_ScrollController) m_ScrollController->scrollToIndex(m_ScrollController->CurrentSelectedIndex());
}

void MoreGameScreen::OnCenterIndex(int index) {
    const int dots = static_cast<int>(m_toggleList.size());
    if (dots > 0 && index >= 0 && index < dots) {
        if (m_toggleList[index]) m_toggleList[index]->setValue(true);
        // Going from page 2 to page 3 lights dot 3 and then clears dot 2. If the same page is
        // reported again, its dot must stay lit, hence the comparison.
        if (index != m_preToggleIndex && m_preToggleIndex >= 0 && m_preToggleIndex < dots &&
            m_toggleList[m_preToggleIndex])
            m_toggleList[m_preToggleIndex]->setValue(false);
        m_preToggleIndex = index;
    }
    // Runs even without dots, so a single game still colours the close button; the index is
    // checked again there.
    ChangeArrowAndDotColor(index);
}

void MoreGameScreen::ChangeArrowAndDotColor(int index) {
    if (!m_MoreGameInfo || index < 0 || static_cast<size_t>(index) >= m_MoreGameInfo->GameInfoList.size())
        return;
    const StructGameInfo& game = m_MoreGameInfo->GameInfoList[index];
    SetButtonColor(m_btnLeft.get(), game.ArrowColor());
    SetButtonColor(m_btnRight.get(), game.ArrowColor());
    SetButtonColor(m_btnClose.get(), game.CloseBtnColor());
    for (const auto& dot : m_toggleList) {
        if (!dot) continue;
        // The toggle's graphic takes the selected colour and its targetGraphic the unselected one,
        // so every dot is recoloured regardless of its state.
        if (dot->graphic) dot->graphic->setColor(game.DotSelectedColor());
        if (dot->targetGraphic) dot->targetGraphic->setColor(game.DotUnSelectedColor());
    }
    if (m_AdImage) m_AdImage->gameObject().setActive(game.bShowAdImage());
}

// A button without a targetGraphic falls back to a widget found through its children; if there is
// none, nothing is coloured.
void MoreGameScreen::SetButtonColor(engine::ui::Button* button, engine::Color color) {
    if (!button) return;
    engine::ui::Widget* target = button->targetGraphic
                                     ? button->targetGraphic.get()
                                     : button->gameObject().getComponentInChildren<engine::ui::Widget>(true);
    if (target) target->setColor(color);
}

void MoreGameScreen::ScrollToNext(bool previous) {
    if (!m_ScrollController) return;
    // A press while a snap is still running does not start another scroll.
    if (m_ScrollController->bIsSnapOver() && m_snapCont) m_snapCont->ScrollToNext(previous);
    if (VXMoreGameManger* manager = VXMoreGameManger::Instance())
        manager->SetMoreGameShown(m_ScrollController->CurrentSelectedIndex());
}

void MoreGameScreen::OnCloseBtnClick() {
    VXMoreGameManger* manager = VXMoreGameManger::Instance();
    if (manager && manager->m_ObjUICamera) manager->m_ObjUICamera->gameObject().setActive(true);
    if (manager) manager->bIsMoreGamePopupOn = false;
    if (m_MoreGameCanvas) m_MoreGameCanvas->setActive(false);
    VXMoreGameManger::OnMoreGameClose.Invoke();
    // Comes last: the close listeners run while the canvas still exists, and nothing here touches
    // this screen's members after the manager is told to destroy it.
    if (manager) manager->DestroyCanvas();
}

} // namespace VXMoreGames
