/*
 * Builds the object tree that the carousel panel expects and fills in its handles, with the root
 * inactive until the end. The returned struct gives tests direct pointers to the parts they act on
 * or inspect, and the small helpers at the bottom walk from those to labels, slots and their
 * children. These helpers go by child position, not by name, so the order in which the builder
 * creates children is a contract between the two.
 */
#pragma once
// The scene's side of the older line's carousel, built by hand: five cards with their buttons, three
// add-on panels, a reward strip of five slots, the name label, the scroll bar, the arrows and the
// hidden old picture. It wakes (and opens) once its references are in place.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "runner/LittleSolvaniManager.h"
#include "store/CharacterAdonsPanel.h"
#include "store/CharacterEquip.h"
#include "store/CharacterSelectionPanel.h"
#include "ui/GUIClickEventReceiver.h"

namespace carouseltest {

using engine::GameObject;
using AddOn = AddOnsType;

// Children line up in the order of the calls, and that order decides the index a later getChild
// needs.
inline GameObject& child(GameObject& parent, const std::string& name) {
    GameObject& o = GameObject::create(name);
    o.transform().setParent(&parent.transform(), false);
    return o;
}

// Borrowed pointers: the objects belong to the engine and the struct frees nothing, so it must not
// be used after they are destroyed. Positions carry meaning, for instance cards[2] is the card of
// character value 2.
struct Carousel {
    CharacterSelectionPanel* panel = nullptr;
    std::vector<CharacterEquip*> cards;
    std::vector<CharacterAdonsPanel*> addOnPanels;
    std::vector<engine::ui::Sprite*> strip;
};

// The scene's side of the carousel: it wakes once its references are in place.
inline Carousel buildCarousel() {
    Carousel c;
    GameObject& root = GameObject::create("CharacterSelection");
    // Must come before the first addComponent; otherwise the panel would wake with empty handles.
    root.setActive(false);
    c.panel = &root.addComponent<CharacterSelectionPanel>();
    // The order here has to follow the character values, since one index picks both. With i = 2
    // the card gets character value 2 and goes into Solvani_Mighty; swapping two entries would
    // give a field the wrong character.
    engine::Handle<CharacterEquip>* cardFields[] = {&c.panel->Solvani, &c.panel->Solvani_Warrior,
                                                    &c.panel->Solvani_Mighty, &c.panel->Solvani_Supreme,
                                                    &c.panel->Yelna};
    for (int i = 0; i < 5; ++i) {
        GameObject& cardObject = child(root, "Card" + std::to_string(i));
        auto& card = cardObject.addComponent<CharacterEquip>();
        card.m_character = static_cast<LittleSolvaniManager::Character>(i);
        GameObject& button = child(cardObject, "Button");
        card.m_Button = &button.addComponent<GUIClickEventReceiver>();
        button.addComponent<engine::ui::Sprite>();
        card.m_btntext = &child(button, "Label").addComponent<engine::ui::Label>();
        card.currency = &child(button, "Currency").addComponent<engine::ui::Sprite>();
        *cardFields[i] = &card;
        c.cards.push_back(&card);
    }
    engine::Handle<CharacterAdonsPanel>* panelFields[] = {&c.panel->Solvani1Panel, &c.panel->Solvani2Panel,
                                                          &c.panel->Solvani3Panel};
    for (int p = 0; p < 3; ++p) {
        GameObject& panelObject = child(root, "AddOns" + std::to_string(p + 1));
        auto& panel = panelObject.addComponent<CharacterAdonsPanel>();
        for (int s = 0; s < CharacterAdonsPanel::SlotCount; ++s) {
            GameObject& slot = child(panelObject, "Slot" + std::to_string(s));
            // Slots are appended in index order, because slotChild uses the number from SlotOf as
            // the position in this list.
            panel.m_adoncollectionSprite.emplace_back(&slot.addComponent<engine::ui::Sprite>());
            // Picture, Lock and Progress become children 0, 1 and 2 of the slot. Inserting another
            // one before them would shift the indexes that callers pass to slotChild.
            child(slot, "Picture");
            child(slot, "Lock");
            GameObject& group = child(slot, "Progress");
            child(group, "Label").addComponent<engine::ui::Label>();
            GameObject& bar = child(group, "Bar");
            bar.addComponent<engine::ui::ProgressBar>();
            bar.addComponent<engine::ui::Sprite>();
        }
        *panelFields[p] = &panel;
        c.addOnPanels.push_back(&panel);
    }
    for (int k = 0; k < 5; ++k) {
        GameObject& slot = child(root, "Reward" + std::to_string(k));
        GameObject& picture = child(slot, "Picture");
        // The panel is given the inner picture's sprite, not the slot. That is why stripSlotShown
        // goes up to the parent and stripLabel goes down to the first child.
        auto& sprite = picture.addComponent<engine::ui::Sprite>();
        child(picture, "Label").addComponent<engine::ui::Label>();
        c.panel->m_extrarewardcontainer.emplace_back(&sprite);
        c.strip.push_back(&sprite);
    }
    c.panel->m_CharName = &child(root, "Name").addComponent<engine::ui::Label>();
    c.panel->m_verticalscrollbar = &child(root, "ScrollBar").addComponent<engine::ui::Slider>();
    c.panel->Timeduration = 0.5f;
    c.panel->Oldcharacterparent = &child(root, "OldCharacters");
    // Pointers to the handle fields let one loop create all eight buttons. They share the name
    // Button, so they can be told apart only through the panel's fields.
    engine::Handle<GUIClickEventReceiver>* buttons[] = {
        &c.panel->BackButton,         &c.panel->solvani_btn,         &c.panel->Solvani_Warrior_btn,
        &c.panel->Solvani_Mighty_btn, &c.panel->Solvani_Supreme_btn, &c.panel->Yelna_btn,
        &c.panel->Left_Arrow,         &c.panel->Right_Arrow};
    for (auto* button : buttons) *button = &child(root, "Button").addComponent<GUIClickEventReceiver>();
    // Has to stay last: this wakes the panel, so a reference or duration set after it would come
    // too late for the panel's opening.
    root.setActive(true);
    return c;
}

inline std::string stripLabel(const engine::ui::Sprite& sprite) {
    return sprite.transform().getChild(0)->gameObject().getComponent<engine::ui::Label>()->text();
}
// Reads the slot's own flag only, so it can be true even while an object further up is inactive.
inline bool stripSlotShown(const engine::ui::Sprite& sprite) {
    return sprite.transform().parent()->gameObject().activeSelf();
}
// Index 0 is the picture, 1 the lock and 2 the progress group. Neither lookup is checked for range
// here, so the add-on must map to one of the slots that were built.
inline GameObject& slotChild(const CharacterAdonsPanel& panel, AddOn addOn, size_t index) {
    const auto& slot = panel.m_adoncollectionSprite[static_cast<size_t>(CharacterAdonsPanel::SlotOf(addOn))];
    return slot->transform().getChild(index)->gameObject();
}

} // namespace carouseltest
