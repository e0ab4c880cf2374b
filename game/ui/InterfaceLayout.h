#pragma once
// The loader of the 2D interface: one data file describes the whole tree (panels, popups, labels,
// sprites, buttons with their click types, grids and the screen manager's references into it) in
// the template format, checked when read. A reference to a path that is not in the tree is logged
// and left unset, which the screen manager reports where it needs it.
#include <string>
#include <string_view>

namespace engine {
class ComponentKinds;
class GameObject;
} // namespace engine

class InterfaceLayout {
public:
    static constexpr std::string_view FileName = "UI/Interface.json";

    // The component kinds the file may use; idempotent.
    static void DefineKinds();
    // Builds the interface from the text; null with the reason in error when it is refused.
    static engine::GameObject* Build(std::string_view json, std::string& error);
    // The shipped interface; null (logged) when the file is missing or refused.
    static engine::GameObject* Load();

private:
    // The spin wheel's and spin screen's kinds (InterfaceLayoutSpin.cpp).
    static void DefineSpinKinds(engine::ComponentKinds& kinds);
    // The main menu's kinds (InterfaceLayoutMainMenu.cpp).
    static void DefineMainMenuKinds(engine::ComponentKinds& kinds);
    // The Facebook popups', the in-run Facebook panel's and the settings screen's kinds
    // (InterfaceLayoutFacebook.cpp).
    static void DefineFacebookKinds(engine::ComponentKinds& kinds);
};
