// The interface's kinds of the main menu.
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/InterfaceLayout.h"
#include "ui/Panel/MainMenuPanel.h"
#include "ui/TemplateRefs.h"

using ui::refs::componentRef;
using ui::refs::objectRef;

// Registers the kinds that the main menu needs: a raw image with a checked size, an input field,
// and the menu panel with its references to buttons, labels, objects and other components. The
// panel's references are mostly kept in tables of key and member pointer, one table for each
// handle type, and a loop passes each row to the binding helper. A new reference goes into the
// table of its type, or gets its own call if no table fits.
void InterfaceLayout::DefineMainMenuKinds(engine::ComponentKinds& kinds) {
    // The menu's more-games button shows a downloaded picture; the cross-promotion screen's kinds
    // define the same kind again when it is first built.
    kinds.define<engine::ui::RawImage>("RawImage").custom("size", [](const engine::TemplateJson& j) {
        // The tests run left to right, so the elements are indexed only once j is known to be an
        // array of two. [320, 200] passes, while [320] and [320, 200.5] throw.
        if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
            throw engine::TemplateError("expected two whole numbers [width, height]");
        // The numbers are read during parsing and captured by copy, because the returned function
        // outlives these locals. For [320, 200] it later calls setSize(320, 200) on the image it
        // is given.
        const int w = j[0].get<int>(), h = j[1].get<int>();
        return std::function<void(engine::ui::RawImage&, const engine::TemplateCopy&)>(
            [w, h](engine::ui::RawImage& image, const engine::TemplateCopy&) { image.setSize(w, h); });
    });

    kinds.define<engine::ui::InputField>("InputField");

    auto menu = kinds.define<MainMenuPanel>("MainMenuPanel");
    using M = MainMenuPanel;
    // The string is the key looked for in the data and the pointer is the member it fills, so
    // renaming a member here must leave its string alone unless the data changes too.
    const std::pair<const char*, engine::Handle<GUIClickEventReceiver> M::*> buttons[] = {
        {"Character_Selection", &M::Character_Selection},
        {"SettingsButton", &M::SettingsButton},
        {"FreeCoins", &M::FreeCoins},
        {"StoreButton", &M::StoreButton},
        {"Profile", &M::Profile},
        {"Play", &M::Play},
        {"GPGS", &M::GPGS},
        {"Leaderboards", &M::Leaderboards},
        {"DailyChallenge", &M::DailyChallenge},
        {"TimerMysteryBox", &M::TimerMysteryBox},
        {"Missions", &M::Missions},
    };
    for (const auto& [key, member] : buttons) componentRef(menu, key, member);
    const std::pair<const char*, engine::Handle<engine::ui::Label> M::*> labels[] = {
        {"unseendrewardlabel", &M::unseendrewardlabel},
        {"CurrentLevel", &M::CurrentLevel},
        {"Date_Label", &M::Date_Label},
        {"Timer_Label", &M::Timer_Label},
        {"MissionCheat_Label", &M::MissionCheat_Label},
        {"FreeCoins_CoinsLabel", &M::FreeCoins_CoinsLabel},
        {"FreeCoins_ReviveTokenLabel", &M::FreeCoins_ReviveTokenLabel},
        {"FreeCoins_CapLabel", &M::FreeCoins_CapLabel},
    };
    for (const auto& [key, member] : labels) componentRef(menu, key, member);
    const std::pair<const char*, engine::Handle<engine::GameObject> M::*> objects[] = {
        {"MystryBox", &M::MystryBox},
        {"FreeCoins_RwdCoins", &M::FreeCoins_RwdCoins},
        {"FreeCoins_RwdReviveTokens", &M::FreeCoins_RwdReviveTokens},
        {"FreeCoins_RwdCap", &M::FreeCoins_RwdCap},
    };
    // These handles point at a GameObject itself and not at one of its components, hence
    // objectRef.
    for (const auto& [key, member] : objects) objectRef(menu, key, member);
    componentRef(menu, "MoreGamesButton", &M::MoreGamesButton);
    componentRef(menu, "starterPack", &M::starterPack);
    componentRef(menu, "UICamera", &M::UICamera);
    componentRef(menu, "characterToken", &M::characterToken);
}
