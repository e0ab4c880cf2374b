/*
 * Sells the characters of the older line and records the sale in the DataManager, whose lists and
 * counters hold the state these methods share. A purchase runs one way: price and balance are
 * checked, a variant gets its add-ons completed and saved, its store card is marked, and then the
 * tokens are taken and the character is recorded as bought. The store's carousel, cards, panels
 * and labels may be absent, and the sale goes through without them.
 */
#include "runner/LittleSolvaniManager.h"

#include <algorithm>
#include <array>

#include "core/Data/DataManager.h"
#include "engine/Log.h"
#include "engine/ui/Label.h"
#include "store/CharacterAdonsPanel.h"
#include "store/CharacterEquip.h"
#include "store/CharacterSelectionPanel.h"
#include "store/StoreData.h"
#include "ui/GUIManager.h"

namespace {

using Character = LittleSolvaniManager::Character;
using eCharacter = CharacterData::eCharacter;
using AddOn = Add_On_Rewards::eAddOns;

// Indexed by the Character value, so the order has to follow the enum; the array's length is also
// the upper bound that known() checks against.
constexpr std::array<std::string_view, 7> Names{
    "SOLVANI", "SOLVANI_WARRIOR", "SOLVANI_MIGHTY", "SOLVANI_SUPREME", "YELNA", "WARRIOR_SOLVANI", "DEFAULT"};

bool known(Character character) {
    const int value = static_cast<int>(character);
    return value >= 0 && value < static_cast<int>(Names.size());
}

} // namespace

std::string_view LittleSolvaniManager::Name(Character character) {
    return known(character) ? Names[static_cast<size_t>(character)] : std::string_view();
}

LittleSolvaniManager::Character LittleSolvaniManager::currentcharacter() const {
    const DataManager* data = DataManager::instance.get();
    return static_cast<Character>(data ? data->getSelectedCharacter() : 0);
}

void LittleSolvaniManager::SetCharacter(Character character) {
    DataManager* data = DataManager::instance.get();
    if (!data || !known(character)) {
        engine::Log::error("LittleSolvaniManager: no " +
                           std::string(data ? "character " : "save data to buy ") +
                           std::to_string(static_cast<int>(character)));
        return;
    }
    // The price is read once, before anything is written, and both the balance check and the
    // charge use it. A price of -1 ends the call with no charge or popup; a balance equal to the
    // price is enough, so 1 token buys a character priced at 1.
    const int price = data->getCharacterCost(static_cast<int>(character));
    if (price == -1) return;
    if (data->GetReviveCount() < price) {
        if (GUIManager* gui = GUIManager::instance.get()) gui->ShowBuyMoreCurrencyPopup();
        return;
    }

    CharacterSelectionPanel* carousel = CharacterSelectionPanel::Instance();
    // Member pointers name the card and the panel without touching the carousel, which may be
    // null; in that case both are passed on as null and only the data is changed.
    const auto grant = [this, carousel](eCharacter variant, const char* key,
                                        engine::Handle<CharacterEquip> CharacterSelectionPanel::*card,
                                        engine::Handle<CharacterAdonsPanel> CharacterSelectionPanel::*panel) {
        UpdateAdonsOnPurchase(variant, key, carousel ? (carousel->*card).get() : nullptr,
                              carousel ? (carousel->*panel).get() : nullptr);
    };
    using Panel = CharacterSelectionPanel;
    switch (character) {
    case Character::SOLVANI_SUPREME:
        grant(eCharacter::SOLVANI_SUPREME, "SOLVANI_SUPREMEadons", &Panel::Solvani_Supreme,
              &Panel::Solvani3Panel);
        break;
    case Character::SOLVANI_MIGHTY:
        grant(eCharacter::SOLVANI_MIGHTY, "SOLVANI_MIGHTYadons", &Panel::Solvani_Mighty,
              &Panel::Solvani2Panel);
        break;
    case Character::SOLVANI_WARRIOR:
        grant(eCharacter::SOLVANI_WARRIOR, "SOLVANI_WARRIORadons", &Panel::Solvani_Warrior,
              &Panel::Solvani1Panel);
        break;
    default:
        break;
    }
    // The grant above only sets IsClaimed in memory, so the milestones are stored after it.
    data->StoreMileStoneData();

    // A character without a card (the older hero's second number has none) is still bought whole.
    if (CharacterEquip* card = carousel ? carousel->CardOf(character) : nullptr)
        card->m_status(CharacterEquip::eCharacterStatus::PURCHASED);

    data->UpdateReviveCount(-price);
    data->purchaseCharacter(static_cast<int>(character));
    if (StoreData* store = StoreData::instance.get())
        if (engine::ui::Label* coins = store->currentCoins.get())
            coins->setText(std::to_string(data->GetTotalCoins()));
}

void LittleSolvaniManager::UpdateAdonsOnPurchase(eCharacter character, const std::string& key,
                                                 CharacterEquip* card, CharacterAdonsPanel* panel) {
    DataManager* data = DataManager::instance.get();
    if (!data || character == eCharacter::NONE) {
        engine::Log::error("LittleSolvaniManager: no add-ons to grant to " +
                           std::string(CharacterData::Name(character)));
        return;
    }
    for (DataManager::MileStone_AdonsData& milestone : data->m_mileStone_AdonsDataList)
        if (milestone.m_character == character) milestone.IsClaimed = true;

    if (auto saved = DataManager::SavedAdonsCollectionList()) {
        data->CharacterAdonsCollectionList = std::move(*saved);
    } else {
        // Rebuilt from nothing; storing it keeps the damaged text aside.
        data->CharacterAdonsCollectionList.clear();
    }
    data->m_characteradonscollected = data->GetadonsCollection(key);

    // Back from the catalogue's number to the older line's: SOLVANI_MIGHTY is 3 in the catalogue
    // and 2 here.
    const auto olderLine = static_cast<Character>(static_cast<int>(character) - 1);
    const std::string_view name = CharacterData::Name(character);
    auto& collected = data->m_characteradonscollected;
    for (int value = static_cast<int>(AddOn::CROWN); value <= static_cast<int>(AddOn::ANKLET); ++value) {
        const auto addOn = static_cast<AddOn>(value);
        // An add-on already collected is passed over whole, so its record keeps the count it has.
        if (std::find(collected.begin(), collected.end(), addOn) != collected.end()) continue;
        collected.push_back(addOn);
        data->StoreAdonsCollection(key);
        const int needed = CharacterAdonsPanel::GetCountOfAdonsRequire(character, addOn);
        bool found = false;
        // Records carry the older line's number, so they are matched to the catalogue character by
        // name; the two name tables have to spell it alike, or a further record is appended. The
        // loop has no break, so duplicate records all get the full count.
        for (DataManager::MileStoneRewards& record : data->CharacterAdonsCollectionList)
            if (Name(record.m_Character) == name && record.m_adons == addOn) {
                record.count = needed;
                found = true;
            }
        if (!found) data->CharacterAdonsCollectionList.emplace_back(olderLine, addOn, needed);
    }
    data->StoreAdonsCollectionList();

    if (CharacterSelectionPanel* carousel = CharacterSelectionPanel::Instance())
        carousel->unlockRewardForCharacter(key, character, card, panel);
    if (card) card->ShowExtraReward();
}

void LittleSolvaniManager::PurchaseAllCharacter() {
    DataManager* data = DataManager::instance.get();
    if (!data) return;
    // Records all seven numbers, 0 to 6 with DEFAULT included, as bought; there is no price check
    // or charge here, and no add-ons are granted.
    for (size_t n = 0; n < Names.size(); ++n) data->purchaseCharacter(static_cast<int>(n));
}
