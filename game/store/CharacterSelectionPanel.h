#pragma once
// The variant-character carousel of the store: five cards of the older line, one shown at a time,
// the three variants' add-on panels and the strip of a variant's stage rewards. Each opening shows
// the selected character's card as equipped and re-evaluates the variants' stages.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/Data/PowerUpDataManager.h"
#include "core/Singletons/MBSingleton.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "progression/AddOnsType.h"
#include "runner/CharacterData.h"
#include "runner/LittleSolvaniManager.h"
#include "store/CharacterAdonsPanel.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Label;
class ProgressBar;
class Sprite;
} // namespace engine::ui

class CharacterEquip;
class GUIClickEventReceiver;

class CharacterSelectionPanel : public MBSingleton<CharacterSelectionPanel> {
public:
    using Character = LittleSolvaniManager::Character;
    using ExtraRewards = CharacterData::CharacterUnlockandRewards::ExtraRewards;

    // Set in the scene; the screen gives the buttons their click types when it is enabled.
    engine::Handle<GUIClickEventReceiver> BackButton;
    engine::Handle<GUIClickEventReceiver> solvani_btn;
    engine::Handle<GUIClickEventReceiver> Solvani_Warrior_btn;
    engine::Handle<GUIClickEventReceiver> Solvani_Mighty_btn;
    engine::Handle<GUIClickEventReceiver> Solvani_Supreme_btn;
    engine::Handle<GUIClickEventReceiver> Yelna_btn;
    engine::Handle<GUIClickEventReceiver> Left_Arrow;
    engine::Handle<GUIClickEventReceiver> Right_Arrow;
    engine::Handle<engine::ui::Label> m_CharName;
    // The carousel's scroll position, 0 to 1.
    engine::Handle<engine::ui::ProgressBar> m_verticalscrollbar;
    float Timeduration = 0.3f;
    engine::Handle<engine::GameObject> Oldcharacterparent;

    static constexpr int CardCount = 5;
    std::array<std::string, CardCount> characterName = {"Solvani", "Warrior Solvani", "Mighty Solvani",
                                                        "Supreme Solvani", "Yelna"};
    std::array<float, CardCount> scrollvaluearray = {0.0f, 0.14f, 0.49f, 0.84f, 1.0f};
    int CurrentCharIndex = 0;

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
    void onEnable() override;

    // Shows card 0 to 4.
    void SetCharacter(int character);
    void OnClikcLeftArrow();
    void OnClickRightArrow();
    // Scrolls to the shown card with a quadratic ease-out over Timeduration.
    void AdjustScroll();
    void tweenOnUpdateCallBack(float value);
    // The shown card's action button: equip an owned card, buy one not owned.
    void OnClick(int character);
    void SetEquippedtoEquip();
    // Re-evaluates the three variants' stages.
    void UnlockReward();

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

private:
    engine::Routine ScrollRoutine(float from, float to, float seconds);
};
