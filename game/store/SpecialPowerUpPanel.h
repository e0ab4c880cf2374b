#pragma once
// The store's character and gear panel. So far it holds its character cards, of which the roster
// drops the fifth when the older line's heroine leaves it.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

class CharactersUI;

class SpecialPowerUpPanel : public engine::Component {
public:
    static constexpr size_t HeroineCards = 5;

    static inline engine::Handle<SpecialPowerUpPanel> instance;

    // One card per character, by type; set in the scene.
    std::vector<engine::Handle<CharactersUI>> charactersUI;

    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    // With exactly five cards, destroys the fifth card's grid object and the card and drops it.
    void DeleteYelnaCharacterUI();
};
