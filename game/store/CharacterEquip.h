#pragma once
// One card of the variant-character carousel: its character, its action button and what the button
// shows for the card's status, and the variant's add-on stage with the one-time stage rewards.
#include <optional>
#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "runner/LittleSolvaniManager.h"

namespace engine::ui {
class Label;
class Sprite;
} // namespace engine::ui

class GUIClickEventReceiver;

class CharacterEquip : public engine::Component {
public:
    using Character = LittleSolvaniManager::Character;

    enum class eCharacterStatus { NONE = 0, EQUIPPED = 1, PURCHASED = 2, NOTPURCHASED = 3 };
    // A variant's add-on stage, saved by its name under the character's name followed by "state".
    enum class CharacterState { NONE = 0, STAGE1 = 1, STAGE2 = 2 };

    static std::string_view Name(CharacterState state) {
        switch (state) {
        case CharacterState::STAGE1:
            return "STAGE1";
        case CharacterState::STAGE2:
            return "STAGE2";
        case CharacterState::NONE:
            break;
        }
        return "NONE";
    }
    static std::optional<CharacterState> ParseState(std::string_view name);

    // The stage saved for a character; a missing or unreadable key reads NONE.
    static CharacterState SavedState(Character character);
    static void SaveState(Character character, CharacterState state);
    // Grants the saved stage's extra reward of a variant once; nothing for other characters.
    static void CheckforExtraReward(Character character);
    // Adds the boosters and tokens the character's highest complete stage carries.
    static void UpdateExtraReward(Character character);

    // Set in the scene.
    Character m_character = Character::SOLVANI;
    engine::Handle<GUIClickEventReceiver> m_Button;
    engine::Handle<engine::ui::Label> m_btntext;
    engine::Handle<engine::ui::Sprite> currency;
    eCharacterStatus m_statusobj = eCharacterStatus::NONE;

    eCharacterStatus m_status() const { return m_statusobj; }
    // Stores the status and redraws the button.
    void m_status(eCharacterStatus status) {
        m_statusobj = status;
        ChangeButton();
    }
    CharacterState m_characterstate() const { return SavedState(m_character); }
    void m_characterstate(CharacterState state) { SaveState(m_character, state); }

    // Gives the action button its click type and redraws it.
    void onEnable() override;
    void ChangeButton();
    void CheckforExtraReward() { CheckforExtraReward(m_character); }
    void UpdateExtraReward() { UpdateExtraReward(m_character); }
    // The carousel's stage reward strip for this card: shown for an owned variant, else hidden.
    void ShowExtraReward();
};
