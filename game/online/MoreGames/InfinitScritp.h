#pragma once
// An endless horizontal list over a scroll area: once the content has moved two items or more, items
// are moved from one end of the list to the other and the content shifts back by as much, so the
// list never runs out. LoopScript does the work; InfinitScritp carries it on the scroll area.
#include <memory>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace VXMoreGames {

class LoopScript {
public:
    engine::Handle<engine::ui::ScrollRect> Srect;
    engine::Handle<engine::ui::RectTransform> m_container;
    int _objSize = 185;
    float AncherPosX = 0;
    bool m_isDrag = false;
    engine::Vector2 contentPos{};
    engine::Vector2 ContentDiff{};
    engine::Vector2 ContentPrePos{};

    LoopScript(engine::ui::ScrollRect* rect, engine::ui::RectTransform* container, int objSize);

    void OnScrollValueChange(engine::Vector2 position);
    void OnBeginDrag();
    void OnDrag();
    void OnEndDrag();
    void Reposition();
    // The item distance from the container's layout: its spacing plus its first child's minimum width.
    void SetObjeItemSize(engine::ui::RectTransform* container);

private:
    float ContentX() const { return m_container ? m_container->anchoredPosition().x : 0; }
};

class InfinitScritp : public engine::Component {
public:
    // Set in the template.
    engine::Handle<engine::ui::ScrollRect> SRect;
    engine::Handle<engine::ui::RectTransform> m_container;
    int _objSize = 185;

    std::unique_ptr<LoopScript> m_loop;
    float AncherPosX = 0;
    engine::Vector2 m_prePos{};
    bool m_isDrag = false;

    void start() override;
    void onDestroy() override;
    // The reposition step on this component's own fields.
    void ObjReposition();

private:
    int tokens_[4] = {0, 0, 0, 0};
    engine::Handle<engine::ui::ScrollRect> hooked_;
};

} // namespace VXMoreGames
