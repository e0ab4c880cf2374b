// The character and gear panel's card list: the fifth card leaves only from a list of five.
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "store/CharactersUI.h"
#include "store/SpecialPowerUpPanel.h"

using engine::GameObject;

TEST(CharacterCards, TheFifthCardAndItsGridObjectGoOnlyFromAListOfFive) {
    // Four has no fifth card and six has one that must stay, so the sizes on both sides show that
    // the rule is exactly five, not at least five.
    for (const size_t count : {size_t{4}, size_t{5}, size_t{6}}) {
        SCOPED_TRACE(count);
        // A new runtime for each count, so no objects carry over from the round before.
        engine::Runtime rt;
        auto& panel = GameObject::create("SpecialPowerUpPanel").addComponent<SpecialPowerUpPanel>();
        EXPECT_EQ(SpecialPowerUpPanel::instance.get(), &panel);
        std::vector<engine::Handle<GameObject>> grids;
        for (size_t i = 0; i < count; ++i) {
            GameObject& grid = GameObject::create("Cell" + std::to_string(i));
            auto& card = GameObject::create("Card" + std::to_string(i)).addComponent<CharactersUI>();
            card.gridObject = &grid;
            panel.charactersUI.emplace_back(&card);
            grids.emplace_back(&grid);
        }
        // Copied before the call, since the list entry itself may go. A handle reads as null once
        // its object is destroyed.
        const engine::Handle<CharactersUI> fifth = count > 4 ? panel.charactersUI[4] : nullptr;
        panel.DeleteYelnaCharacterUI();
        // Gives the destruction a frame to take effect before the handles are read.
        rt.step(0.1);
        const bool dropped = count == 5;
        EXPECT_EQ(panel.charactersUI.size(), dropped ? 4u : count);
        if (count > 4) {
            EXPECT_EQ(fifth.get() == nullptr, dropped);
            EXPECT_EQ(grids[4].get() == nullptr, dropped);
        }
        for (size_t i = 0; i < 4; ++i) EXPECT_NE(grids[i].get(), nullptr) << i;
    }
}
