// The interface's kinds of the spin wheel, the spin screen and the menu's spin button.
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/animation/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "progression/FreeSpinBtnStateManager.h"
#include "progression/FreeSpinPanel.h"
#include "progression/SpinWheel.h"
#include "ui/InterfaceLayout.h"
#include "ui/TemplateRefs.h"

using ui::refs::componentRef;
using ui::refs::componentRefList;
using ui::refs::objectRef;

// Registers the kinds for the wheel, the spin screen and the button that leads to it, and ties
// their data keys to members. The helper follows what the member holds: objectRef for a game
// object, componentRef for one component, componentRefList for a list of them, and the builder's
// own field for values that are not references. Each kind keeps its builder in a local variable,
// since several calls add to the same one.
void InterfaceLayout::DefineSpinKinds(engine::ComponentKinds& kinds) {
    auto wheel = kinds.define<SpinWheel>("SpinWheel");
    objectRef(wheel, "spinDisc", &SpinWheel::spinDisc);
    componentRef(wheel, "animator", &SpinWheel::animator);
    // Each field call returns the builder, which is what lets the calls chain; the helpers are
    // separate functions that take the builder as an argument, so they stand as their own
    // statements.
    wheel.field("spinDuration", &SpinWheel::spinDuration)
        .field("spinRotation", &SpinWheel::spinRotation)
        .field("spinWheelSlots", &SpinWheel::spinWheelSlots);

    auto panel = kinds.define<FreeSpinPanel>("FreeSpinPanel");
    componentRef(panel, "m_spinWheelHandler", &FreeSpinPanel::m_spinWheelHandler);
    // These two keys each fill a whole list of references, unlike the single ones around them.
    componentRefList(panel, "placementSprites", &FreeSpinPanel::placementSprites);
    componentRefList(panel, "quantityLabels", &FreeSpinPanel::quantityLabels);
    panel.field("spriteNames", &FreeSpinPanel::spriteNames)
        .field("spinDelay", &FreeSpinPanel::spinDelay)
        .field("rewardDisplayDelay", &FreeSpinPanel::rewardDisplayDelay);
    // The handle type decides the helper here, not the name: spinNow and pressedButton are bound
    // as objects, while spinButton below is bound as a component.
    objectRef(panel, "spinNow", &FreeSpinPanel::spinNow);
    objectRef(panel, "watchAd", &FreeSpinPanel::watchAd);
    objectRef(panel, "pressedButton", &FreeSpinPanel::pressedButton);
    objectRef(panel, "unPressedButton", &FreeSpinPanel::unPressedButton);
    objectRef(panel, "backButtonCover", &FreeSpinPanel::backButtonCover);
    componentRef(panel, "spinButton", &FreeSpinPanel::spinButton);
    componentRef(panel, "screenLabel", &FreeSpinPanel::screenLabel);
    componentRef(panel, "timerLabel", &FreeSpinPanel::timerLabel);
    componentRef(panel, "currentCoins", &FreeSpinPanel::currentCoins);
    componentRef(panel, "currentPremiumCoins", &FreeSpinPanel::currentPremiumCoins);
    objectRef(panel, "rewardPanel", &FreeSpinPanel::rewardPanel);
    objectRef(panel, "rewards", &FreeSpinPanel::rewards);
    componentRef(panel, "powerUpLabel", &FreeSpinPanel::powerUpLabel);
    componentRef(panel, "powerUpDescLabel", &FreeSpinPanel::powerUpDescLabel);
    componentRef(panel, "CapRenderer", &FreeSpinPanel::CapRenderer);
    componentRef(panel, "doubleItButton", &FreeSpinPanel::doubleItButton);

    auto button = kinds.define<FreeSpinBtnStateManager>("FreeSpinBtnStateManager");
    // The key has to match the data letter for letter, so the spelling FreeLable must stay the
    // same in both places.
    componentRef(button, "FreeLable", &FreeSpinBtnStateManager::FreeLable);
    componentRef(button, "TapToSpinLabel", &FreeSpinBtnStateManager::TapToSpinLabel);
    componentRef(button, "TapToSpinBg", &FreeSpinBtnStateManager::TapToSpinBg);
    // The leading underscore is part of the key as well as of the member name.
    button.field("_scrollSpeed", &FreeSpinBtnStateManager::_scrollSpeed);
}
