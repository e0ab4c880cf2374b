/*
 * Keeps one carousel card's button in line with its status and stores a variant's add-on stage and
 * reward claims in Prefs. A status set through m_status runs ChangeButton, which for an equipped
 * card also stores the selection and calls SpawnCharacter, and ends by refreshing the carousel's
 * shared reward strip. The stage functions are static and work from the character alone, so they
 * need no card; SaveState has to come before CheckforExtraReward, which reads the saved stage to
 * decide what to pay.
 */
#include "store/CharacterEquip.h"

#include <string>

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "store/CharacterSelectionPanel.h"
#include "ui/ClickType.h"
#include "ui/GUIClickEventReceiver.h"

using engine::Prefs;

namespace {

constexpr const char* StateSuffix = "state";
constexpr engine::Color ButtonYellow{1, 1, 0, 1};
constexpr engine::Color EquippedGrey{0.32941177f, 0.32941177f, 0.32941177f, 1};

// 1 to 3 for the warrior, mighty and supreme variants, the number in their claim flags; 0 otherwise.
int variantNumber(LittleSolvaniManager::Character character) {
    using C = LittleSolvaniManager::Character;
    // The enum values themselves go into the saved claim flags, so renumbering them would detach
    // existing saves from their flags.
    switch (character) {
    case C::SOLVANI_WARRIOR:
    case C::SOLVANI_MIGHTY:
    case C::SOLVANI_SUPREME:
        return static_cast<int>(character);
    default:
        return 0;
    }
}

std::string stateKey(LittleSolvaniManager::Character character) {
    return std::string(LittleSolvaniManager::Name(character)) + StateSuffix;
}

} // namespace

std::optional<CharacterEquip::CharacterState> CharacterEquip::ParseState(std::string_view name) {
    // Compares with what Name writes, so a new stage has to be added both there and in this list
    // to be read back.
    for (CharacterState state : {CharacterState::NONE, CharacterState::STAGE1, CharacterState::STAGE2})
        if (Name(state) == name) return state;
    return std::nullopt;
}

CharacterEquip::CharacterState CharacterEquip::SavedState(Character character) {
    const std::string key = stateKey(character);
    // A character with no saved stage is a normal case and is not logged, unlike text that fails
    // to parse.
    if (!Prefs::hasKey(key)) return CharacterState::NONE;
    const std::string saved = Prefs::getString(key);
    if (const auto state = ParseState(saved)) return *state;
    engine::Log::error("CharacterEquip: the saved " + key + " \"" + saved + "\" is no stage; read as NONE");
    return CharacterState::NONE;
}

void CharacterEquip::SaveState(Character character, CharacterState state) {
    Prefs::setString(stateKey(character), std::string(Name(state)));
}

void CharacterEquip::CheckforExtraReward(Character character) {
    const int n = variantNumber(character);
    if (n == 0) return;
    const CharacterState state = SavedState(character);
    if (state == CharacterState::NONE) return;
    // Variant 2 at STAGE1 gives S2Stage1Claim. Each stage has its own flag, so reaching STAGE2
    // later can pay again.
    const std::string flag =
        "S" + std::to_string(n) + "Stage" + std::to_string(static_cast<int>(state)) + "Claim";
    if (Prefs::getInt(flag, 0) == 1) return;
    UpdateExtraReward(character);
    Prefs::setInt(flag, 1);
}

// Checks no claim flag, so a second call pays again; the once-only rule lives in
// CheckforExtraReward. PREMIUM_CURRENCY rewards go to the revive count, and one commit covers the
// four counts.
void CharacterEquip::UpdateExtraReward(Character character) {
    DataManager* data = DataManager::instance.get();
    if (!data) {
        engine::Log::error("CharacterEquip: no save data to grant the stage reward to");
        return;
    }
    using Kind = PowerUpDataManager::eRewardType;
    data->UpdateHeadStartCount(data->GetExtraRewardInfo(character, Kind::HEADSTART));
    data->UpdateMegaHeadStartCount(data->GetExtraRewardInfo(character, Kind::MEGAHEADSTART));
    data->UpdateScoreBoosterCount(data->GetExtraRewardInfo(character, Kind::SCORE_BOOSTER));
    data->UpdateReviveCount(data->GetExtraRewardInfo(character, Kind::PREMIUM_CURRENCY));
    data->RequestCommit();
}

void CharacterEquip::onEnable() {
    // The names of 124 and 125 are crossed; the numbers are what the dispatcher acts on.
    std::optional<ClickType> type;
    switch (m_character) {
    case Character::SOLVANI:
        type = ClickType::OnClickSolvani_Purchase;
        break;
    case Character::SOLVANI_WARRIOR:
        type = ClickType::OnClickSolvani_Warrior_Purchase;
        break;
    case Character::SOLVANI_MIGHTY:
        type = ClickType::OnClickSolvani_Supreme_Purchase;
        break;
    case Character::SOLVANI_SUPREME:
        type = ClickType::OnClickSolvani_Mighty_Purchase;
        break;
    case Character::YELNA:
        type = ClickType::OnClickYelna_Purchase;
        break;
    default:
        break;
    }
    // A character without a case leaves type empty, and its button keeps the click type it had.
    if (GUIClickEventReceiver* button = m_Button.get(); button && type) button->clickType = *type;
    ChangeButton();
}

void CharacterEquip::ChangeButton() {
    engine::ui::Label* label = m_btntext.get();
    engine::ui::Sprite* buttonSprite = nullptr;
    if (GUIClickEventReceiver* button = m_Button.get())
        buttonSprite = button->gameObject().getComponent<engine::ui::Sprite>();
    engine::ui::Sprite* price = currency.get();
    // The colours are reset first because the equipped case greys both and the other cases set
    // none.
    if (label) label->setColor(ButtonYellow);
    if (buttonSprite) buttonSprite->setColor(engine::Color::white());

    switch (m_statusobj) {
    case eCharacterStatus::NOTPURCHASED: {
        const DataManager* data = DataManager::instance.get();
        if (label)
            label->setText(std::to_string(data ? data->getCharacterCost(static_cast<int>(m_character)) : 1));
        if (price) price->setEnabled(true);
        break;
    }
    case eCharacterStatus::PURCHASED:
        if (label) label->setText("Equip");
        if (price) price->setEnabled(false);
        break;
    // This case does more than draw: each redraw of an equipped card, the one in onEnable
    // included, stores the selection and calls SpawnCharacter again.
    case eCharacterStatus::EQUIPPED:
        if (label) {
            label->setColor(EquippedGrey);
            label->setText("Equipped");
        }
        if (buttonSprite) buttonSprite->setColor(EquippedGrey);
        if (price) price->setEnabled(false);
        if (DataManager* data = DataManager::instance.get())
            data->setSelectedCharacter(static_cast<int>(m_character));
        if (GameManager* game = GameManager::instance.get()) game->SpawnCharacter();
        break;
    // Text and price stay as they were; just the colours were reset above.
    case eCharacterStatus::NONE:
        break;
    }
    ShowExtraReward();
}

void CharacterEquip::ShowExtraReward() {
    // The cards share one strip, so a hidden card whose status changes must not overwrite what the
    // visible one shows.
    if (!gameObject().activeInHierarchy()) return;
    CharacterSelectionPanel* carousel = CharacterSelectionPanel::Instance();
    if (!carousel) return;
    if (m_statusobj == eCharacterStatus::NONE || m_statusobj == eCharacterStatus::NOTPURCHASED ||
        variantNumber(m_character) == 0) {
        carousel->DisableExtraRewardUI();
        return;
    }
    // The catalogue's enum runs one ahead: the warrior is 1 here and 2 there. Its name plus
    // "adons" is the key for reading the collected add-ons.
    const auto catalogueCharacter = static_cast<CharacterData::eCharacter>(static_cast<int>(m_character) + 1);
    carousel->ShowExtraReward(std::string(CharacterData::Name(catalogueCharacter)) + "adons",
                              catalogueCharacter);
}
