/*
 * Makes a horizontal list endless by moving items between its ends while shifting the content back
 * by the same distance. InfinitScritp forwards the scroll area's events to a LoopScript, which
 * reads the content's x and passes it to the shared Reposition function.
 */
#include "online/MoreGames/InfinitScritp.h"

#include <cmath>

#include "engine/GameObject.h"

namespace VXMoreGames {

namespace {

// Moves items between the ends and shifts the content back; the content's y goes to 0.
void Reposition(engine::ui::RectTransform* container, float anchorX, int objSize) {
    if (!container || objSize <= 0) return;
    engine::Transform& t = container->transform();
    const int count = static_cast<int>(t.childCount());
    // k is the number of whole items scrolled. With size 185 and x -600, k is 3: two items go from
    // front to back and x becomes -600 + 370 = -230. That leaves k at 1, so a repeated call moves
    // nothing.
    const int k = static_cast<int>(std::fabs(anchorX / static_cast<float>(objSize)));
    // The upper bound means a list needs at least five items before anything can move.
    if (k < 2 || k >= count - 2) return;
    const float shift = static_cast<float>((k - 1) * objSize);
    for (int i = 0; i < k - 1; ++i) {
        if (anchorX > 0)
            t.getChild(t.childCount() - 1)->setAsFirstSibling();
        else
            t.getChild(0)->setAsLastSibling();
    }
    const float x = container->anchoredPosition().x;
    container->setAnchoredPosition({anchorX > 0 ? x - shift : x + shift, 0});
    // Rebuilt at once, so the items' places match their new order together with the shifted
    // content.
    if (auto* layout = container->gameObject().getComponent<engine::ui::HorizontalLayout>())
        layout->rebuild();
}

} // namespace

LoopScript::LoopScript(engine::ui::ScrollRect* rect, engine::ui::RectTransform* container, int objSize)
    : Srect(rect), m_container(container), _objSize(objSize) {}

void LoopScript::OnScrollValueChange(engine::Vector2) {
    // During a drag OnDrag does the repositioning itself, so the scroll event is ignored.
    if (m_isDrag) return;
    AncherPosX = ContentX();
    Reposition();
}

void LoopScript::OnBeginDrag() {
    if (m_container) ContentPrePos = m_container->anchoredPosition();
}

void LoopScript::OnDrag() {
    m_isDrag = true;
    if (!m_container) return;
    contentPos = m_container->anchoredPosition();
    ContentDiff = contentPos - ContentPrePos;
    ContentPrePos = contentPos;
    AncherPosX = contentPos.x;
    Reposition();
    // A move shifts the content back: the next drag step measures from there.
    ContentPrePos = m_container->anchoredPosition();
}

void LoopScript::OnEndDrag() {
    m_isDrag = false;
    AncherPosX = ContentX();
    Reposition();
}

void LoopScript::Reposition() {
    VXMoreGames::Reposition(m_container.get(), AncherPosX, _objSize);
}

void LoopScript::SetObjeItemSize(engine::ui::RectTransform* container) {
    if (!container) return;
    const auto* layout = container->gameObject().getComponent<engine::ui::HorizontalLayout>();
    engine::Transform* first = container->transform().getChild(0);
    const int spacing = layout ? static_cast<int>(layout->spacing) : 0;
    const int width =
        first ? static_cast<int>(engine::ui::HorizontalLayout::minWidth(first->gameObject())) : 0;
    // With neither a layout nor a child the size is 0, and Reposition then does nothing.
    _objSize = spacing + width;
}

void InfinitScritp::start() {
    m_loop = std::make_unique<LoopScript>(SRect.get(), m_container.get(), _objSize);
    // Remembered separately, so onDestroy unhooks from this same area even if SRect is changed
    // later.
    hooked_ = SRect;
    if (!SRect) return;
    // The listeners hold a bare pointer into m_loop, so they must be removed before m_loop goes
    // away; onDestroy does that.
    LoopScript* loop = m_loop.get();
    tokens_[0] = SRect->onValueChanged().add([loop](engine::Vector2 p) { loop->OnScrollValueChange(p); });
    tokens_[1] = SRect->onBeginDrag().add([loop] { loop->OnBeginDrag(); });
    tokens_[2] = SRect->onDrag().add([loop](engine::Vector2) { loop->OnDrag(); });
    tokens_[3] = SRect->onEndDrag().add([loop] { loop->OnEndDrag(); });
}

void InfinitScritp::onDestroy() {
    if (!hooked_) return;
    hooked_->onValueChanged().remove(tokens_[0]);
    hooked_->onBeginDrag().remove(tokens_[1]);
    hooked_->onDrag().remove(tokens_[2]);
    hooked_->onEndDrag().remove(tokens_[3]);
}

void InfinitScritp::ObjReposition() {
    if (m_isDrag && m_container) m_prePos = m_container->anchoredPosition();
    AncherPosX = m_container ? m_container->anchoredPosition().x : 0;
    Reposition(m_container.get(), AncherPosX, _objSize);
}

} // namespace VXMoreGames
