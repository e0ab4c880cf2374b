/*
 * Switches the clothes page between three grids and marks the shown grid's tab with a ring.
 * Opening and closing both hide all the grids; opening then waits a frame before it shows the
 * shirts, while the tab methods go through select, which changes grid, scroll position and ring
 * together.
 */
#include "store/CharacterCustomization.h"

#include "engine/GameObject.h"
#include "engine/ui/ScrollView.h"

void CharacterCustomization::onEnable() {
    hideGrids();
    if (engine::ui::ScrollView* view = ScrollView.get()) view->resetPosition();
    startRoutine("ShowShirtsNextFrame", ShowShirtsNextFrame());
}

engine::Routine CharacterCustomization::ShowShirtsNextFrame() {
    co_await engine::nextFrame();
    if (engine::GameObject* grid = ShirtsGrid.get()) grid->setActive(true);
    ringOnly(ShirtsTab.get());
}

void CharacterCustomization::onDisable() {
    hideGrids();
}

void CharacterCustomization::onDestroy() {
    // Cleared only while it still points here, so a newer page that has taken over the handle
    // keeps it.
    if (instance == this) instance.reset();
}

void CharacterCustomization::hideGrids() {
    for (auto* grid : {&ShirtsGrid, &PantsGrid, &ShoesGrid})
        if (engine::GameObject* g = grid->get()) g->setActive(false);
}

void CharacterCustomization::ringOnly(engine::GameObject* tab) {
    for (auto* each : {&ShirtsTab, &PantsTab, &ShoesTab})
        if (engine::GameObject* t = each->get())
            if (engine::Transform* ring = t->transform().find("Ring")) ring->gameObject().setActive(t == tab);
}

void CharacterCustomization::select(engine::GameObject* grid, engine::GameObject* tab) {
    // An unset grid is refused before anything is hidden, so the current one stays up.
    if (!grid || grid->activeSelf()) return;
    hideGrids();
    grid->setActive(true);
    if (engine::ui::ScrollView* view = ScrollView.get()) view->resetPosition();
    ringOnly(tab);
}

void CharacterCustomization::SetShirtsTabSelected1() {
    select(ShirtsGrid.get(), ShirtsTab.get());
}
void CharacterCustomization::SetPantsTabSelected1() {
    select(PantsGrid.get(), PantsTab.get());
}
void CharacterCustomization::SetShoesTabSelected1() {
    select(ShoesGrid.get(), ShoesTab.get());
}
