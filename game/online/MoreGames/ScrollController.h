#pragma once
// The centring carousel over a scroll area: its panel's pages sit side by side, and after a drag or
// an arrow the panel glides until the chosen page is near the middle of the visible area. Positions
// are the panel's anchored x; a page at anchored x is centred with the panel at -(x - half the view).
// The glide stops within 5 of its target, not on it, and with a factor of 1 it does not move at all.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace VXMoreGames {

class ScrollController : public engine::Component {
public:
    // Set in the template.
    engine::Handle<engine::ui::RectTransform> m_panel;
    engine::Handle<engine::ui::RectTransform> m_viewPort;
    engine::Handle<engine::ui::ScrollRect> m_scrollrect;
    int m_OffSetX = 500;
    float m_lerp = 5;

    std::vector<engine::Handle<engine::GameObject>> m_gobArr;
    std::vector<float> m_distance;
    float m_viewPortWidth = 0;
    int distancFromCenterObj = 0;
    float MIN_POSX = 0;
    float MAX_POSX = 0;
    int m_minObjNum = 0;
    int m_preObjNum = -10;
    float m_time = 0;
    float m_moveTo = 0;
    bool m_isDragging = true;
    bool m_isValueChange = true;
    bool m_isUpdateReady = false;
    bool m_isCoroutineStart = false;
    bool m_isDragChange = false;
    bool m_isFindMin = false;
    bool m_isFirstTime = false;
    bool m_autoUpdate = false;
    float ContainerHeight = 0;

    engine::ui::Event<engine::GameObject&> OnCenterScelect;
    engine::ui::Event<int> OnCenterIndex;

    void start() override;
    void update() override;

    // The pages are the active children of parent, or of the panel without one.
    void Setup(engine::Transform* parent = nullptr);
    void Init();
    void scrollToIndex(int index);
    void OnDragRelased(bool direction, bool findNearest, bool clamp);
    void OnCenterUpdate();
    void MinDis();
    engine::Routine LerpToObj(float target);

    void StartDrag();
    void EndDrag();
    void Reset();
    void SnapToHorzontail(engine::ui::RectTransform* target, bool firstTime);
    void SnapToHorzontailInTime(engine::ui::RectTransform* target, float seconds);

    int CurrentSelectedIndex() const { return m_minObjNum; }
    // A position past the last page (or before the first) gives 0.
    void CurrentSelectedIndex(int index);
    bool bIsSnapOver() const { return !m_isCoroutineStart; }
    engine::ui::ScrollRect* SRect() const { return m_scrollrect.get(); }
    float GetContainerHeight() const { return ContainerHeight; }
    void IsDragging(bool on) { m_isDragging = on; }
    engine::GameObject* FirstObj() const { return m_gobArr.empty() ? nullptr : m_gobArr.front().get(); }
    engine::GameObject* LasttObj() const { return m_gobArr.empty() ? nullptr : m_gobArr.back().get(); }

    // Where the panel stands with page i centred.
    float CentredPosition(int index) const;
    float PanelX() const;

protected:
    void SetPanelX(float x);
    void StopGlide();
    int PageCount() const { return static_cast<int>(m_gobArr.size()); }

private:
    engine::Routine SnapRoutine(float targetX, float step, bool firstTime, bool fromOffset);
    void RaiseCentre();
};

class SnapController : public ScrollController {
public:
    float DiffX = 2;
    // Set in the template: after a drag, centre the nearest page instead of stepping by one.
    bool m_findMin = false;
    bool m_isMoveLeft = false;
    engine::Vector2 _preValue{};
    bool m_isDragEnd = false;

    void start() override;
    void onDestroy() override;

    void OnBeginDrag();
    void OnEndDrag();
    void OnValueChange(engine::Vector2 position);
    void ScrollToNext(bool previous);
    void ToCheckSwipCondition();
    void ForceOnDrag();

private:
    void Release(bool direction, bool findNearest, bool clamp);
    float Speed() const;
    int valueToken_ = 0, beginToken_ = 0, endToken_ = 0;
    engine::Handle<engine::ui::ScrollRect> hooked_;
};

} // namespace VXMoreGames
