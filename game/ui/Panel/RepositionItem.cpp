/*
 * On screens flagged by the global, waits for DelayReposition and then shifts both lists of
 * objects inwards.
 */
#include "ui/Panel/RepositionItem.h"

#include "core/Utils/Globals.h"
#include "engine/GameObject.h"

void RepositionItem::start() {
    if (!Globals::bIsIphoneX) return;
    invoke(
        "PositionObjects", [this] { PositionObjects(); }, DelayReposition);
}

// The shift is added to the current position, so a second call would move everything again: with
// an offset of 48, a top object goes from 600 to 552, then 504.
void RepositionItem::PositionObjects() {
    const auto shift = [](const std::vector<engine::Handle<engine::GameObject>>& objects, float dy) {
        for (const auto& handle : objects)
            if (engine::GameObject* o = handle.get()) {
                engine::Vector3 p = o->transform().localPosition();
                p.y += dy;
                o->transform().setLocalPosition(p);
            }
    };
    shift(TopAlignedObjects, -static_cast<float>(TOP_OFFSET));
    shift(BottonAlignedObjects, static_cast<float>(BOTTOM_OFFSET));
}
