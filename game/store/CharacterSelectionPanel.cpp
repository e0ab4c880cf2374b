#include "store/CharacterSelectionPanel.h"

#include <algorithm>

#include "core/Data/DataHandler.h"
#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "store/CharacterEquip.h"

namespace {

using Kind = PowerUpDataManager::eRewardType;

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
}

CharacterEquip* CharacterSelectionPanel::CardOf(Character character) {
    const auto it = m_CharaterenumDictionary.find(character);
    CharacterEquip* card = it == m_CharaterenumDictionary.end() ? nullptr : it->second.get();
    if (!card)
        engine::Log::error("CharacterSelectionPanel: no card for " +
                           std::string(LittleSolvaniManager::Name(character)) + " (" +
                           std::to_string(static_cast<int>(character)) + ")");
    return card;
}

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
    const auto olderLine = static_cast<Character>(static_cast<int>(character) - 1);
    DataManager* data = DataManager::instance.get();
    const std::vector<AddOnsType> collected =
        data ? data->GetadonsCollection(key) : std::vector<AddOnsType>{};

    if (const CharacterData* entry = catalogueEntry(character)) {
        const auto& stages = entry->m_characterUnlockandRewards;
        for (size_t k = 0; k < stages.size(); ++k) {
            if (!ContainsAllItems(collected, stages[k].m_adonsType)) continue;
            if (k >= static_cast<size_t>(CharacterEquip::CharacterState::STAGE2)) {
                engine::Log::error("CharacterSelectionPanel: " + std::string(CharacterData::Name(character)) +
                                   " has no stage past the second; stage " + std::to_string(k + 1) +
                                   " is left out");
                break;
            }
            if (card && card->m_status() != CharacterEquip::eCharacterStatus::EQUIPPED)
                card->m_status(CharacterEquip::eCharacterStatus::PURCHASED);
            if (data) data->purchaseCharacter(static_cast<int>(olderLine));
            // Saved by the character's name, so the stage holds also without the card.
            CharacterEquip::SaveState(olderLine, static_cast<CharacterEquip::CharacterState>(k + 1));
        }
    }
    if (CharacterEquip::SavedState(olderLine) != CharacterEquip::CharacterState::NONE)
        CharacterEquip::CheckforExtraReward(olderLine);

    if (!panel) return;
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
    for (const auto& stage : entry->m_characterUnlockandRewards)
        if (ContainsAllItems(collected, stage.m_adonsType)) UpdateExtraReward(stage.m_extraRewards);
}

void CharacterSelectionPanel::UpdateExtraReward(const std::vector<ExtraRewards>& rewards) {
    for (size_t k = 0; k < rewards.size(); ++k) {
        engine::ui::Sprite* sprite =
            k < m_extrarewardcontainer.size() ? m_extrarewardcontainer[k].get() : nullptr;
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
        if (label)
            label->setText(reward.Count != 0 ? std::to_string(reward.Count)
                                             : std::to_string(reward.extra_time_duration) + "s");
    }
}

void CharacterSelectionPanel::DisableExtraRewardUI() {
    for (const auto& handle : m_extrarewardcontainer)
        if (const engine::ui::Sprite* sprite = handle.get())
            if (engine::GameObject* slot = parentOf(*sprite)) slot->setActive(false);
}
