#pragma once
// The clothes page's three tabs: one grid shown at a time, its tab ringed. Opening shows the shirts
// one frame later, once the page's tiles have been enabled.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class ScrollView;
}

class CharacterCustomization : public engine::Component {
public:
    static inline engine::Handle<CharacterCustomization> instance;

    // Set in the scene; each tab has a child "Ring".
    engine::Handle<engine::GameObject> ShirtsGrid, PantsGrid, ShoesGrid;
    engine::Handle<engine::GameObject> ShirtsTab, PantsTab, ShoesTab;
    engine::Handle<engine::ui::ScrollView> ScrollView;

    void awake() override { instance = this; }
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // The tab commands (98 to 100); selecting the tab shown does nothing.
    void SetShirtsTabSelected1();
    void SetPantsTabSelected1();
    void SetShoesTabSelected1();
    // Kept for the scene's older buttons: they do nothing.
    void SetShirtsTabSelected() {}
    void SetPantsTabSelected() {}
    void SetShoesTabSelected() {}

private:
    engine::Routine ShowShirtsNextFrame();
    void select(engine::GameObject* grid, engine::GameObject* tab);
    void hideGrids();
    void ringOnly(engine::GameObject* tab);
};
