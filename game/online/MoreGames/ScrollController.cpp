/*
 * Moves a panel of pages so that the chosen one ends up near the middle, and tells listeners which
 * page that is. Setup collects the pages and, after a short delay, Init sets the limits and lets
 * update work. Releases and arrows only choose a page or ask for a nearest search; update then
 * reaches OnCenterUpdate, which starts the glide and raises the events. The flags are shared by
 * all these steps: m_isDragging holds update back, during a drag and also once a glide has begun,
 * until a release or a snap clears it. SnapController feeds the scroll area's drag events into
 * this.
 */
#include "online/MoreGames/ScrollController.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace VXMoreGames {

using engine::ui::RectTransform;

float ScrollController::PanelX() const {
    return m_panel ? m_panel->anchoredPosition().x : 0;
}

void ScrollController::SetPanelX(float x) {
    if (m_panel) m_panel->setAnchoredPosition({x, m_panel->anchoredPosition().y});
}

float ScrollController::CentredPosition(int index) const {
    // A bad index or a page that is gone gives the present position, so a caller that moves the
    // panel there leaves it where it is.
    if (index < 0 || index >= PageCount() || !m_gobArr[index]) return PanelX();
    const auto* page = m_gobArr[index]->getComponent<RectTransform>();
    const float x = page ? page->anchoredPosition().x : m_gobArr[index]->transform().localPosition().x;
    // With a view 1000 wide the half is 500, so a page at 1500 needs the panel at -(1500 - 500) =
    // -1000.
    return -(x - static_cast<float>(distancFromCenterObj));
}

void ScrollController::start() {
    if (m_panel) {
        m_panel->setPivot({0, 1});
        m_panel->transform().setLocalPosition({});
        m_panel->setAnchoredPosition({0, 0});
        ContainerHeight = m_panel->height();
    }
    m_viewPortWidth = m_viewPort ? m_viewPort->width() : 0;
    distancFromCenterObj = static_cast<int>(m_viewPortWidth / 2);
    m_isUpdateReady = false;
    m_isCoroutineStart = false;
    m_isFirstTime = true;
}

void ScrollController::Setup(engine::Transform* parent) {
    m_viewPortWidth = m_viewPort ? m_viewPort->width() : 0;
    m_gobArr.clear();
    m_distance.clear();
    if (!parent && m_panel) parent = &m_panel->transform();
    if (parent) {
        // The layout has to place the pages before their positions are read below.
        if (auto* layout = parent->gameObject().getComponent<engine::ui::HorizontalLayout>())
            layout->rebuild();
        for (engine::Transform* child : parent->children()) {
            engine::GameObject& page = child->gameObject();
            // Pages already marked for destruction may still be among the children; counting them
            // would shift the index of the pages after them.
            if (!page.activeSelf() || page.isBeingDestroyed()) continue;
            m_gobArr.emplace_back(&page);
            const auto* rect = page.getComponent<RectTransform>();
            m_distance.push_back(std::fabs(rect ? rect->anchoredPosition().x : child->localPosition().x));
        }
    }
    invoke(
        "Init", [this] { Init(); }, 0.1f);
}

void ScrollController::Init() {
    if (m_isFirstTime) m_isDragging = false;
    m_isValueChange = false;
    const float panelWidth = m_panel ? m_panel->sizeDelta().x : 0;
    MAX_POSX = m_viewPortWidth - static_cast<float>(m_OffSetX);
    // With a view of 1000, an offset of 500 and a panel of 3000, the panel may stand between -3500
    // and 500 before update pulls it back.
    MIN_POSX = -(panelWidth + m_viewPortWidth - static_cast<float>(m_OffSetX));
    m_isUpdateReady = true;
}

void ScrollController::CurrentSelectedIndex(int index) {
    m_minObjNum = index >= 0 && index < PageCount() ? index : 0;
}

// Listeners get the page first and its index second. An empty list raises nothing, and a page that
// is gone raises only the index.
void ScrollController::RaiseCentre() {
    if (m_minObjNum < 0 || m_minObjNum >= PageCount()) return;
    if (engine::GameObject* page = m_gobArr[m_minObjNum].get()) OnCenterScelect.invoke(*page);
    OnCenterIndex.invoke(m_minObjNum);
}

// Jumps without a glide. Recording the page as the previous one keeps the next OnCenterUpdate from
// announcing it a second time.
void ScrollController::scrollToIndex(int index) {
    CurrentSelectedIndex(index);
    if (PageCount() == 0) return;
    SetPanelX(CentredPosition(m_minObjNum));
    m_isDragChange = false;
    m_preObjNum = m_minObjNum;
    RaiseCentre();
}

void ScrollController::update() {
    if (!m_isUpdateReady || m_isDragging) return;
    const float x = PanelX();
    if (x > MAX_POSX || x < MIN_POSX) {
        const bool high = x > MAX_POSX;
        SetPanelX(high ? MAX_POSX : MIN_POSX);
        if (m_scrollrect) m_scrollrect->stopMovement();
        // From here on update only checks the limits and OnDragRelased ignores releases, until a
        // new drag, an arrow or Reset clears the flag.
        m_autoUpdate = true;
        // Any value above 0.01 makes OnCenterUpdate act in this same call instead of waiting a
        // frame.
        m_time = 2;
        m_minObjNum = high ? 0 : std::max(0, PageCount() - 1);
        OnCenterUpdate();
        return;
    }
    if (m_autoUpdate) return;
    if ((m_isDragging || m_isValueChange) && !m_isFirstTime) return;
    OnCenterUpdate();
}

void ScrollController::OnCenterUpdate() {
    // m_time works as a short wait: starting from 0 with frames of 0.016 s, the first call only
    // adds time and the second one starts the glide.
    if (m_time > 0.01f && PageCount() > 0) {
        MinDis();
        m_moveTo = CentredPosition(m_minObjNum);
        StopGlide();
        startRoutine("LerpToObj", LerpToObj(m_moveTo));
        // Set although nobody is dragging: it stops update from starting a new glide every frame.
        // The next release or snap clears it.
        m_isDragging = true;
        m_isValueChange = true;
        m_isFirstTime = false;
        m_time = 0;
        // Settling back on the same page glides but raises no event, so listeners hear of real
        // changes only.
        if (m_minObjNum != m_preObjNum || m_isDragChange) {
            RaiseCentre();
            m_isDragChange = false;
            m_preObjNum = m_minObjNum;
        }
    }
    m_time += engine::Time::deltaTime();
}

void ScrollController::MinDis() {
    // The search runs once per request; without one, the page chosen by stepping stays. Distance
    // is measured from world x 0, a missing page counts as infinitely far, and a tie keeps the
    // lower index.
    if (m_isFindMin) {
        float best = 0;
        for (int i = 0; i < PageCount(); ++i) {
            const float d = m_gobArr[i] ? std::fabs(m_gobArr[i]->transform().position().x) : INFINITY;
            if (static_cast<size_t>(i) < m_distance.size()) m_distance[i] = d;
            if (i == 0 || d < best) {
                best = d;
                m_minObjNum = i;
            }
        }
        m_isFindMin = false;
    }
    if (m_minObjNum != m_preObjNum) m_isDragChange = true;
}

engine::Routine ScrollController::LerpToObj(float target) {
    m_isCoroutineStart = true;
    const float f = std::clamp(m_lerp, 0.0f, 1.0f);
    float x = PanelX();
    float predicted = x + (target - x) * f;
    // The test looks at the next position, not the present one. From 0 to -100 with a factor of
    // 0.5 the panel goes to -50, -75, -87.5 and -93.75; the next step, -96.875, is within 5, so it
    // rests at -93.75.
    while (std::fabs(predicted - target) > 5 && m_isCoroutineStart) {
        SetPanelX(predicted);
        co_await engine::waitForEndOfFrame();
        // Read again after the wait, so a move made by other code in between is carried on from
        // and not undone.
        x = PanelX();
        predicted = x + (target - x) * f;
    }
    m_isCoroutineStart = false;
}

void ScrollController::StopGlide() {
    // The running glide sees the flag at its next step; stopping it here also frees its name.
    stopRoutine("LerpToObj");
    m_isCoroutineStart = false;
}

void ScrollController::OnDragRelased(bool direction, bool findNearest, bool clamp) {
    if (m_autoUpdate || !m_scrollrect || !m_scrollrect->isActiveAndEnabled()) return;
    const int last = std::max(0, PageCount() - 1);
    // When stepping, direction true means the previous page. With three pages, going back from
    // page 0 stays at 0 with clamp and wraps to 2 without; going on from page 2 gives 2 or 0. A
    // nearest search leaves the index to MinDis.
    if (!findNearest) {
        if (direction) {
            --m_minObjNum;
            if (m_minObjNum < 0) m_minObjNum = clamp ? 0 : last;
        } else {
            ++m_minObjNum;
            if (m_minObjNum > last) m_minObjNum = clamp ? last : 0;
        }
    }
    m_isFindMin = findNearest;
    m_scrollrect->stopMovement();
    // Lets update reach OnCenterUpdate again, which is where the glide to the chosen page starts.
    m_isValueChange = false;
}

void ScrollController::StartDrag() {
    m_isDragging = true;
    m_autoUpdate = false;
    StopGlide();
}

void ScrollController::EndDrag() {
    m_isDragging = false;
    m_isValueChange = false;
}

void ScrollController::Reset() {
    m_autoUpdate = false;
    m_isCoroutineStart = false;
}

// Works with the distance s, the panel standing at -s. The loop ends before a step would pass the
// target: from 0 to 500 by 200 it places 0, 200 and 400 and stops. With fromOffset it starts 200
// away, so it places 300 and then 500. The flags set at the end ask update to centre the nearest
// page, which covers what is left.
engine::Routine ScrollController::SnapRoutine(float targetX, float step, bool firstTime, bool fromOffset) {
    float s = std::fabs(PanelX());
    if (fromOffset) s = s <= targetX ? targetX - 200 : targetX + 200;
    while (true) {
        SetPanelX(-s);
        const float next = s + (targetX >= s ? step : -step);
        if (step <= 0 || (s <= targetX && next > targetX) || (s >= targetX && next < targetX) || s == targetX)
            break;
        s = next;
        co_await engine::nextFrame();
    }
    m_isDragging = false;
    m_isValueChange = false;
    m_isFindMin = true;
    m_isFirstTime = firstTime;
}

void ScrollController::SnapToHorzontail(RectTransform* target, bool firstTime) {
    if (!target) return;
    StopGlide();
    if (m_panel)
        if (auto* layout = m_panel->gameObject().getComponent<engine::ui::HorizontalLayout>())
            layout->rebuild();
    const float x = target->anchoredPosition().x - target->width() / 2;
    stopRoutine("Snap");
    // firstTime is passed twice: it also makes the slide start 200 from the target instead of at
    // the panel's present place.
    startRoutine("Snap", SnapRoutine(x, 200, firstTime, firstTime));
}

void ScrollController::SnapToHorzontailInTime(RectTransform* target, float seconds) {
    if (!target) return;
    StopGlide();
    if (m_panel)
        if (auto* layout = m_panel->gameObject().getComponent<engine::ui::HorizontalLayout>())
            layout->rebuild();
    const float x = target->anchoredPosition().x - target->width() / 2;
    const float dt = engine::Time::deltaTime();
    // The frame count is estimated from the current frame: 0.5 s at 0.02 s a frame is 25 frames,
    // so a distance of 1000 moves 40 a frame. Without a usable time the whole distance is one
    // step.
    const float frames = dt > 0 && seconds > 0 ? seconds / dt : 1;
    const float step = std::fabs(x - std::fabs(PanelX())) / frames;
    stopRoutine("Snap");
    startRoutine("Snap", SnapRoutine(x, step, m_isFirstTime, false));
}

// SnapController

float SnapController::Speed() const {
    return m_scrollrect ? m_scrollrect->velocity().x : 0;
}

void SnapController::start() {
    ScrollController::start();
    // Remembers the scroll area subscribed to, so that onDestroy removes the tokens from that one
    // even if m_scrollrect has been changed since.
    hooked_ = m_scrollrect;
    if (!m_scrollrect) return;
    valueToken_ = m_scrollrect->onValueChanged().add([this](engine::Vector2 p) { OnValueChange(p); });
    beginToken_ = m_scrollrect->onBeginDrag().add([this] { OnBeginDrag(); });
    endToken_ = m_scrollrect->onEndDrag().add([this] { OnEndDrag(); });
}

void SnapController::onDestroy() {
    if (!hooked_) return;
    hooked_->onValueChanged().remove(valueToken_);
    hooked_->onBeginDrag().remove(beginToken_);
    hooked_->onEndDrag().remove(endToken_);
}

void SnapController::OnBeginDrag() {
    m_isDragEnd = false;
    m_autoUpdate = false;
    m_isDragging = true;
    m_isCoroutineStart = false;
}

// The flags are cleared before OnDragRelased picks the page, so update can act on the choice.
// Clearing m_isDragEnd makes OnValueChange ignore further movement until the next drag ends.
void SnapController::Release(bool direction, bool findNearest, bool clamp) {
    m_isDragging = false;
    m_isValueChange = false;
    m_isMoveLeft = Speed() > 0;
    OnDragRelased(direction, findNearest, clamp);
    m_isDragEnd = false;
    _preValue = {};
}

void SnapController::OnEndDrag() {
    m_isDragEnd = true;
    // A fast flick coasts first; OnValueChange settles it.
    if (m_findMin && std::fabs(Speed()) >= 5) return;
    Release(Speed() > 0, m_findMin, true);
}

void SnapController::OnValueChange(engine::Vector2) {
    if (!m_findMin || !m_isDragEnd) return;
    const engine::Vector2 speed = m_scrollrect ? m_scrollrect->velocity() : engine::Vector2{};
    m_isMoveLeft = speed.x > 0;
    // Settles once the speed hardly changes between two events. With DiffX 2, going from 40 to 30
    // coasts on, while 10 to 8.5 centres the nearest page.
    if (std::fabs(speed.x - _preValue.x) < DiffX) {
        Release(speed.x > 0, true, true);
        return;
    }
    _preValue = speed;
}

// Unlike a drag, an arrow wraps round at the ends. m_autoUpdate must be cleared first, since
// OnDragRelased does nothing while it is set.
void SnapController::ScrollToNext(bool previous) {
    m_isDragEnd = true;
    if (m_findMin && std::fabs(Speed()) >= 5) return;
    m_isDragging = false;
    m_isValueChange = false;
    m_autoUpdate = false;
    StopGlide();
    m_isMoveLeft = Speed() > 0;
    OnDragRelased(previous, m_findMin, false);
    m_isDragEnd = false;
    _preValue = {};
}

void SnapController::ToCheckSwipCondition() {
    m_isMoveLeft = Speed() > 0;
}

void SnapController::ForceOnDrag() {
    // Making both indexes equal keeps page 1 from counting as a change at the next centring.
    m_minObjNum = 1;
    m_preObjNum = 1;
}

} // namespace VXMoreGames
