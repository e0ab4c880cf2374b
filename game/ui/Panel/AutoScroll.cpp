/*
 * Looks up the enclosing scroll view once at start; each showing or click then rewinds it and
 * springs it towards y 3900.
 */
#include "ui/Panel/AutoScroll.h"

#include "engine/GameObject.h"
#include "engine/ui/ScrollView.h"

void AutoScroll::start() {
    dragPanel = gameObject().getComponentInParent<engine::ui::ScrollView>();
}

void AutoScroll::onEnable() {
    scroll();
}

void AutoScroll::onClick() {
    scroll();
}

void AutoScroll::scroll() {
    engine::ui::ScrollView* view = dragPanel.get();
    if (!view) return;
    view->resetPosition();
    view->springTo({0, 3900, 0}, 0.2f);
}
