/*
 * Runs a carousel that shows one character card at a time and works out which variants the
 * collected add-ons have unlocked. awake builds the card and picture maps that later methods look
 * things up in, so it has to run first. Opening selects the current character's card, marks it
 * equipped and re-evaluates the variants; arrows and clicks then change CurrentCharIndex or a
 * card's status. Status changes come back here through CharacterEquip, which asks for the reward
 * strip to be filled or hidden.
 */
#include "store/CharacterSelectionPanel.h"

#include <algorithm>

#include "core/Data/DataHandler.h"
#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "store/CharacterEquip.h"
#include "ui/ClickType.h"
#include "ui/GUIClickEventReceiver.h"

namespace {

using Kind = PowerUpDataManager::eRewardType;

// Logs a miss itself, so callers just skip their work on null. The result points into the
// handler's list and is not owned.
const CharacterData* catalogueEntry(CharacterData::eCharacter character) {
    const DataManager* data = DataManager::instance.get();
    if (data && data->m_datahandler)
        for (const CharacterData& entry : data->m_datahandler->m_characterDataList)
            if (entry.m_character == character) return &entry;
    engine::Log::error("CharacterSelectionPanel: the catalogue has no " +
                       std::string(CharacterData::Name(character)));
    return nullptr;
}

engine::GameObject* parentOf(const engine::ui::Sprite& sprite) {
    engine::Transform* parent = sprite.transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

} // namespace

void CharacterSelectionPanel::awake() {
    m_CharaterenumDictionary = {{Character::SOLVANI, Solvani},
                                {Character::SOLVANI_WARRIOR, Solvani_Warrior},
                                {Character::SOLVANI_MIGHTY, Solvani_Mighty},
                                {Character::SOLVANI_SUPREME, Solvani_Supreme},
                                {Character::YELNA, Yelna}};
    m_rewardDictionary = {{Kind::SHIELD, "shop_shield"},
                          {Kind::HEADSTART, "shop_headstart"},
                          {Kind::COIN_MAGNET, "shop_coinmagnet"},
                          {Kind::MEGAHEADSTART, "shop_megaheadstart"},
                          {Kind::PREMIUM_CURRENCY, "shop_revive"},
                          {Kind::SPEEDBOOST, "shop_speedboost"},
                          {Kind::SCORE_BOOSTER, "shop_Scorebooster"}};
    DisableExtraRewardUI();
    // Finds the longest reward list of the catalogue's stages, because UpdateExtraReward gives
    // each reward its own slot and stops at the first missing one. A stage of 4 rewards with 3
    // slots is reported here, before it is shown.
    size_t longest = 0;
    if (const DataManager* data = DataManager::instance.get(); data && data->m_datahandler)
        for (const CharacterData& entry : data->m_datahandler->m_characterDataList)
            for (const auto& stage : entry.m_characterUnlockandRewards)
                longest = std::max(longest, stage.m_extraRewards.size());
    if (m_extrarewardcontainer.size() < longest)
        engine::Log::error("CharacterSelectionPanel: the strip has " +
                           std::to_string(m_extrarewardcontainer.size()) + " slots for a stage of " +
                           std::to_string(longest) + " rewards");
}

void CharacterSelectionPanel::onEnable() {
    const std::pair<engine::Handle<GUIClickEventReceiver>*, ClickType> buttons[] = {
        {&BackButton, ClickType::BackFromCharacterSelection},
        {&Left_Arrow, ClickType::OnClickLeftArrow},
        {&Right_Arrow, ClickType::OnClickRightArrow},
        {&solvani_btn, ClickType::OnClickSolvani},
        {&Solvani_Warrior_btn, ClickType::OnClickSolvani_Warrior1},
        {&Solvani_Mighty_btn, ClickType::OnClickSolvani_mighty},
        {&Solvani_Supreme_btn, ClickType::OnClickSolvani_Supreme},
        {&Yelna_btn, ClickType::OnClickYelna}};
    for (const auto& [button, type] : buttons)
        if (GUIClickEventReceiver* receiver = button->get()) receiver->clickType = type;

    const LittleSolvaniManager* olderLine = LittleSolvaniManager::Instance();
    const int selected = olderLine ? static_cast<int>(olderLine->currentcharacter()) : 0;
    SetCharacter(selected);
    // Uses CurrentCharIndex and not selected, since SetCharacter replaces an out-of-range value
    // with 0. Equipping also stores the selection and calls SpawnCharacter, through ChangeButton.
    if (CharacterEquip* card = CardOf(static_cast<Character>(CurrentCharIndex)))
        card->m_status(CharacterEquip::eCharacterStatus::EQUIPPED);
    UnlockReward();
    if (engine::GameObject* old = Oldcharacterparent.get()) old->setActive(false);
    AdjustScroll();
    if (DataManager* data = DataManager::instance.get()) data->m_unseenRewards(0);
}

void CharacterSelectionPanel::SetCharacter(int character) {
    // The range check also protects the characterName lookup below and the index the arrows start
    // from.
    if (character < 0 || character >= CardCount) {
        // Only the cards' own characters come here; anything else would show no card at all.
        engine::Log::error("CharacterSelectionPanel: no card for character " + std::to_string(character) +
                           "; the first is shown");
        character = 0;
    }
    for (const auto& [key, card] : m_CharaterenumDictionary)
        if (CharacterEquip* c = card.get()) c->gameObject().setActive(false);
    CharacterEquip* card = CardOf(static_cast<Character>(character));
    if (card) card->gameObject().setActive(true);
    CurrentCharIndex = character;
    if (engine::ui::Label* name = m_CharName.get())
        name->setText(characterName[static_cast<size_t>(character)]);
    // An equipped card keeps its status; going on would relabel it as bought or for sale merely
    // because it was scrolled to.
    if (!card || card->m_status() == CharacterEquip::eCharacterStatus::EQUIPPED) return;
    const DataManager* data = DataManager::instance.get();
    // A cost of -1 marks an owned character. A card already PURCHASED stays so whatever the cost
    // says, while NONE becomes NOTPURCHASED when the character is not owned.
    const bool owned = data && data->getCharacterCost(character) == -1;
    card->m_status(owned || card->m_status() == CharacterEquip::eCharacterStatus::PURCHASED
                       ? CharacterEquip::eCharacterStatus::PURCHASED
                       : CharacterEquip::eCharacterStatus::NOTPURCHASED);
}

void CharacterSelectionPanel::OnClikcLeftArrow() {
    // Wraps round: left of index 0 comes CardCount - 1.
    CurrentCharIndex = CurrentCharIndex <= 0 ? CardCount - 1 : CurrentCharIndex - 1;
    SetCharacter(CurrentCharIndex);
    AdjustScroll();
}

void CharacterSelectionPanel::OnClickRightArrow() {
    CurrentCharIndex = CurrentCharIndex >= CardCount - 1 ? 0 : CurrentCharIndex + 1;
    SetCharacter(CurrentCharIndex);
    AdjustScroll();
}

void CharacterSelectionPanel::AdjustScroll() {
    const engine::ui::ProgressBar* bar = m_verticalscrollbar.get();
    // Starts from where the bar stands now, so an arrow pressed in mid-scroll carries on without a
    // jump.
    const float from = bar ? bar->value() : 0.0f;
    const float to = scrollvaluearray[static_cast<size_t>(std::clamp(CurrentCharIndex, 0, CardCount - 1))];
    // Without the stop, the earlier scroll would go on writing the bar alongside the new one.
    stopRoutine("AdjustScroll");
    startRoutine("AdjustScroll", ScrollRoutine(from, to, Timeduration));
}

// Eases out with t * (2 - t): at half the time the bar has covered 0.75 of the way, so from 0.2 to
// 0.6 it stands at 0.5. The loop ends before t reaches 1, so the last call sets the exact target;
// with zero seconds that is the sole call and nothing is divided.
engine::Routine CharacterSelectionPanel::ScrollRoutine(float from, float to, float seconds) {
    float elapsed = 0;
    while (elapsed < seconds) {
        const float t = elapsed / seconds;
        tweenOnUpdateCallBack(from + (to - from) * t * (2 - t));
        co_await engine::nextFrame();
        elapsed += engine::Time::deltaTime();
    }
    tweenOnUpdateCallBack(to);
}

void CharacterSelectionPanel::tweenOnUpdateCallBack(float value) {
    if (engine::ui::ProgressBar* bar = m_verticalscrollbar.get()) bar->setValue(value);
}

void CharacterSelectionPanel::OnClick(int character) {
    CharacterEquip* card = CardOf(static_cast<Character>(character));
    if (!card) return;
    switch (card->m_status()) {
    case CharacterEquip::eCharacterStatus::EQUIPPED:
        return;
    case CharacterEquip::eCharacterStatus::PURCHASED:
        // The old card is lowered before the new one is raised; in the reverse order the loop
        // would lower the new one too.
        SetEquippedtoEquip();
        card->m_status(CharacterEquip::eCharacterStatus::EQUIPPED);
        return;
    case CharacterEquip::eCharacterStatus::NOTPURCHASED:
        if (LittleSolvaniManager* olderLine = LittleSolvaniManager::Instance())
            olderLine->SetCharacter(static_cast<Character>(character));
        return;
    case CharacterEquip::eCharacterStatus::NONE:
        return;
    }
}

void CharacterSelectionPanel::SetEquippedtoEquip() {
    for (const auto& [key, handle] : m_CharaterenumDictionary)
        if (CharacterEquip* card = handle.get();
            card && card->m_status() == CharacterEquip::eCharacterStatus::EQUIPPED)
            card->m_status(CharacterEquip::eCharacterStatus::PURCHASED);
}

// Each key is the catalogue name followed by "adons", the same form
// CharacterEquip::ShowExtraReward builds, so both read the same collection. Just the three
// variants are evaluated here.
void CharacterSelectionPanel::UnlockReward() {
    using E = CharacterData::eCharacter;
    unlockRewardForCharacter("SOLVANI_WARRIORadons", E::SOLVANI_WARRIOR, Solvani_Warrior.get(),
                             Solvani1Panel.get());
    unlockRewardForCharacter("SOLVANI_MIGHTYadons", E::SOLVANI_MIGHTY, Solvani_Mighty.get(),
                             Solvani2Panel.get());
    unlockRewardForCharacter("SOLVANI_SUPREMEadons", E::SOLVANI_SUPREME, Solvani_Supreme.get(),
                             Solvani3Panel.get());
}

// An unknown character and a dead handle both give null after a log, so callers need only test the
// pointer.
CharacterEquip* CharacterSelectionPanel::CardOf(Character character) {
    const auto it = m_CharaterenumDictionary.find(character);
    CharacterEquip* card = it == m_CharaterenumDictionary.end() ? nullptr : it->second.get();
    if (!card)
        engine::Log::error("CharacterSelectionPanel: no card for " +
                           std::string(LittleSolvaniManager::Name(character)) + " (" +
                           std::to_string(static_cast<int>(character)) + ")");
    return card;
}

// Argument order matters: callers pass the collected add-ons first and the stage's required ones
// second.
bool CharacterSelectionPanel::ContainsAllItems(const std::vector<AddOnsType>& a,
                                               const std::vector<AddOnsType>& b) {
    return DataManager::ContainsAllItems(a, b);
}

void CharacterSelectionPanel::unlockRewardForCharacter(const std::string& key,
                                                       CharacterData::eCharacter character,
                                                       CharacterEquip* card, CharacterAdonsPanel* panel) {
    if (character == CharacterData::eCharacter::NONE) {
        engine::Log::error("CharacterSelectionPanel: no character to re-evaluate");
        return;
    }
    // Undoes the catalogue's offset of one: the warrior, 2 there, becomes 1. NONE was refused
    // above because it has no card character.
    const auto olderLine = static_cast<Character>(static_cast<int>(character) - 1);
    DataManager* data = DataManager::instance.get();
    const std::vector<AddOnsType> collected =
        data ? data->GetadonsCollection(key) : std::vector<AddOnsType>{};

    if (const CharacterData* entry = catalogueEntry(character)) {
        const auto& stages = entry->m_characterUnlockandRewards;
        // Stages are tested in order and each complete one overwrites the saved state, so the
        // highest wins: index 0 saves STAGE1, index 1 saves STAGE2. A stage does not require the
        // ones before it to be complete. From index 2 on CharacterState has no value, so a
        // complete stage there is logged and ends the loop.
        for (size_t k = 0; k < stages.size(); ++k) {
            if (!ContainsAllItems(collected, stages[k].m_adonsType)) continue;
            if (k >= static_cast<size_t>(CharacterEquip::CharacterState::STAGE2)) {
                engine::Log::error("CharacterSelectionPanel: " + std::string(CharacterData::Name(character)) +
                                   " has no stage past the second; stage " + std::to_string(k + 1) +
                                   " is left out");
                break;
            }
            // An equipped card already counts as owned and must not drop back to PURCHASED.
            if (card && card->m_status() != CharacterEquip::eCharacterStatus::EQUIPPED)
                card->m_status(CharacterEquip::eCharacterStatus::PURCHASED);
            if (data) data->purchaseCharacter(static_cast<int>(olderLine));
            // Saved by the character's name, so the stage holds also without the card.
            CharacterEquip::SaveState(olderLine, static_cast<CharacterEquip::CharacterState>(k + 1));
        }
    }
    // Comes after the loop because the claim looks at the saved stage alone. It runs again at each
    // opening, and the claim flag keeps a stage from paying twice.
    if (CharacterEquip::SavedState(olderLine) != CharacterEquip::CharacterState::NONE)
        CharacterEquip::CheckforExtraReward(olderLine);

    if (!panel) return;
    // The reset comes first: it loads the totals the counts are shown against and discards counts
    // still kept from an earlier call.
    panel->SetDefaultValue(std::string(CharacterData::Name(character)));
    for (AddOnsType addOn : collected)
        if (const int slot = CharacterAdonsPanel::SlotOf(addOn); slot >= 0) panel->Unlock(slot);

    const auto list = DataManager::SavedAdonsCollectionList();
    if (!list || list->empty()) return;
    for (const DataManager::MileStoneRewards& record : *list)
        if (LittleSolvaniManager::Name(record.m_Character) == CharacterData::Name(character))
            if (const int slot = CharacterAdonsPanel::SlotOf(record.m_adons); slot >= 0)
                panel->SetNumberOfAddon(slot, record.count);
}

void CharacterSelectionPanel::ShowExtraReward(const std::string& key, CharacterData::eCharacter character) {
    DisableExtraRewardUI();
    const DataManager* data = DataManager::instance.get();
    const CharacterData* entry = catalogueEntry(character);
    if (!data || !entry) return;
    const std::vector<AddOnsType> collected = data->GetadonsCollection(key);
    // Each complete stage is written from slot 0, so a later stage's rewards replace the earlier
    // ones slot by slot.
    for (const auto& stage : entry->m_characterUnlockandRewards)
        if (ContainsAllItems(collected, stage.m_adonsType)) UpdateExtraReward(stage.m_extraRewards);
}

void CharacterSelectionPanel::UpdateExtraReward(const std::vector<ExtraRewards>& rewards) {
    for (size_t k = 0; k < rewards.size(); ++k) {
        engine::ui::Sprite* sprite =
            k < m_extrarewardcontainer.size() ? m_extrarewardcontainer[k].get() : nullptr;
        // Rewards fill the slots from the front, so a missing slot ends the list and the rewards
        // after it are not shown.
        if (!sprite) {
            engine::Log::error("CharacterSelectionPanel: no strip slot " + std::to_string(k) +
                               " for a stage reward");
            return;
        }
        const ExtraRewards& reward = rewards[k];
        if (engine::GameObject* slot = parentOf(*sprite)) slot->setActive(true);
        if (const auto picture = m_rewardDictionary.find(reward.m_PowerUp);
            picture != m_rewardDictionary.end())
            sprite->setSpriteName(picture->second);
        else
            engine::Log::error("CharacterSelectionPanel: no picture for reward type " +
                               std::to_string(static_cast<int>(reward.m_PowerUp)));
        engine::Transform* holder = sprite->transform().getChild(0);
        engine::ui::Label* label = holder ? holder->gameObject().getComponent<engine::ui::Label>() : nullptr;
        // A Count of 3 reads 3; a Count of 0 means the reward is shown by its duration instead,
        // followed by "s".
        if (label)
            label->setText(reward.Count != 0 ? std::to_string(reward.Count)
                                             : std::to_string(reward.extra_time_duration) + "s");
    }
}

// Hides each slot's parent object, not just the picture; UpdateExtraReward switches on again those
// it fills.
void CharacterSelectionPanel::DisableExtraRewardUI() {
    for (const auto& handle : m_extrarewardcontainer)
        if (const engine::ui::Sprite* sprite = handle.get())
            if (engine::GameObject* slot = parentOf(*sprite)) slot->setActive(false);
}
