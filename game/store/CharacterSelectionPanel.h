#pragma once
// The variant-character carousel of the store: five cards of the older line, the three variants'
// add-on panels and the strip of a variant's stage rewards. This holds what a purchase reaches; the
// screen's own buttons, arrows and scrolling come with the screen.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/Data/PowerUpDataManager.h"
#include "core/Singletons/MBSingleton.h"
#include "engine/Handle.h"
#include "progression/AddOnsType.h"
#include "runner/CharacterData.h"
#include "runner/LittleSolvaniManager.h"
#include "store/CharacterAdonsPanel.h"

namespace engine::ui {
class Sprite;
} // namespace engine::ui

class CharacterEquip;

class CharacterSelectionPanel : public MBSingleton<CharacterSelectionPanel> {
public:
    using Character = LittleSolvaniManager::Character;
    using ExtraRewards = CharacterData::CharacterUnlockandRewards::ExtraRewards;

    // Set in the scene.
    engine::Handle<CharacterEquip> Solvani;
    engine::Handle<CharacterEquip> Solvani_Warrior;
    engine::Handle<CharacterEquip> Solvani_Mighty;
    engine::Handle<CharacterEquip> Solvani_Supreme;
    engine::Handle<CharacterEquip> Yelna;
    engine::Handle<CharacterAdonsPanel> Solvani1Panel;
    engine::Handle<CharacterAdonsPanel> Solvani2Panel;
    engine::Handle<CharacterAdonsPanel> Solvani3Panel;
    // The strip's reward pictures; each one's parent is its slot and its child 0 holds a label.
    std::vector<engine::Handle<engine::ui::Sprite>> m_extrarewardcontainer;

    // Built when the carousel wakes: the cards of characters 0 to 4, and a picture per reward type.
    std::map<Character, engine::Handle<CharacterEquip>> m_CharaterenumDictionary;
    std::map<PowerUpDataManager::eRewardType, std::string> m_rewardDictionary;
    std::array<AddOnsType, CharacterAdonsPanel::SlotCount> inventoradons = CharacterAdonsPanel::SlotOrder;

    void awake() override;

    // The card of a character; null (logged) when the carousel has none.
    CharacterEquip* CardOf(Character character);

    // Re-evaluates one variant from the add-ons saved under the key: each complete stage marks it
    // owned and saves the stage, whose reward is then granted once; the panel shows the collection.
    void unlockRewardForCharacter(const std::string& key, CharacterData::eCharacter character,
                                  CharacterEquip* card, CharacterAdonsPanel* panel);
    // True when no element of b is missing from a.
    static bool ContainsAllItems(const std::vector<AddOnsType>& a, const std::vector<AddOnsType>& b);
    // The strip shows the rewards of the variant's complete stages, a later stage over an earlier.
    void ShowExtraReward(const std::string& key, CharacterData::eCharacter character);
    void UpdateExtraReward(const std::vector<ExtraRewards>& rewards);
    void DisableExtraRewardUI();
};
