/*
 * Holds the character roster, lays the player's saved unlocks and tokens over it, and answers what
 * is open, what it costs and who is played. Added tokens go through SetCharCollectedTokens, which
 * calls SetCharacterUnlocked once the requirement is met; that saves the unlock and informs the
 * spin panel, the coin offers and the world. Asking whether an entry is unlocked can itself take
 * that path. Code here moves freely between list index and type value, so the two must stay equal.
 */
#include "runner/Characters/CharacterManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/Data/DataManager.h"
#include "core/Utils/Globals.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "progression/FreeCoinsMenuManager.h"
#include "progression/FreeSpinPanel.h"
#include "runner/Characters/CharacterTemplates.h"
#include "runner/Player/PlayerController.h"
#include "services/GameBalancing/GameBalancingPlugin.h"
#include "services/PluginsManager.h"
#include "store/SpecialPowerUpPanel.h"
#include "ui/GUIManager.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"

using engine::Prefs;

namespace {

// The first three are names, or endings of names, of saved values: another spelling would leave
// existing saves unread. The fourth only appears in a log text.
constexpr const char* CurrentCharacterKey = "CUR_CHAR";
constexpr const char* UnlockSuffix = "_UNLOCK";
constexpr const char* TokenCountSuffix = "_TOKEN_CNT";
constexpr const char* AddOnsCollectionKey = "CharacterAdonsCollectionList";
// Older-line add-ons worth a character's whole token requirement.
constexpr float OlderLineAddOnTotal = 35.0f;

std::string key(CharacterType type, const char* suffix) {
    return std::string(CharacterTypeName(type)) + suffix;
}

// Holds only while the list is in type order without gaps.
CharacterType typeAt(size_t index) {
    return static_cast<CharacterType>(static_cast<int>(index));
}

// Callers calculate in 64 bits and cut the result here, so 2147483647 plus 1 stays 2147483647 and
// does not overflow.
int clampToInt(int64_t value) {
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The saved add-on collection list; empty (logged) when it does not read back. The saved text itself
// is left as it is.
std::vector<DataManager::MileStoneRewards> savedAddOnsCollection() {
    if (auto list = DataManager::SavedAdonsCollectionList()) return std::move(*list);
    engine::Log::error(std::string("CharacterManager: the saved ") + AddOnsCollectionKey +
                       " is not the list it should be; no add-ons are counted");
    return {};
}

} // namespace

// ---- life cycle -----------------------------------------------------------------------------------

void CharacterManager::awake() {
    // A component on the same object is preferred to the global one.
    guiManager = gameObject().getComponent<GUIManager>();
    if (!guiManager) guiManager = GUIManager::instance;
    dataManager = gameObject().getComponent<DataManager>();
    if (!dataManager) dataManager = DataManager::instance;
    // Must come before ReadData: entries that ask for nothing unlock themselves through instance
    // there, and without it their keys would not be saved.
    instance = this;
    // A scene that sets no templates plays the shipped characters.
    if (characters.empty()) characters = CharacterTemplates::Current()->characters;
    // The roster comes first because it may replace the whole list, and with it any saved flags
    // and counts already laid over the entries.
    ReadData();
    ReadCharacterUnlockData();
    ReadCharacterTokensData();
}

void CharacterManager::onDestroy() {
    // A newer manager may have taken the place already; its registration must stay.
    if (instance == this) instance.reset();
}

// The result can be null when neither the member nor the global one is set, so callers test it.
DataManager* CharacterManager::data() const {
    return dataManager ? dataManager.get() : DataManager::instance.get();
}

InfiniteObjectManager* CharacterManager::world() const {
    return infiniteObjectManager ? infiniteObjectManager.get() : InfiniteObjectManager::instance.get();
}

// ---- loading ------------------------------------------------------------------------------------

bool CharacterManager::UseRoster(const std::optional<std::string>& text, const char* which) {
    // CharacterInfo is replaced only when fault ends up empty; a refused text leaves the roster in
    // use untouched.
    std::string fault;
    if (!text) {
        fault = "it is missing";
    } else if (auto read = VXJsonHelper::DeserializeExactNames<CharacterInfoData>(*text)) {
        fault = CharacterInfoData::Check(*read);
        if (fault.empty()) {
            CharacterInfo = std::move(*read);
            return true;
        }
    } else {
        fault = "it does not read";
    }
    engine::Log::error(std::string("CharacterManager: ") + which + CharacterInfoData::FileName +
                       " is not used (" + fault + ")");
    return false;
}

void CharacterManager::ReadData() {
    const std::optional<std::string> text = PluginsManager::GetFileData(CharacterInfoData::FileName);
    // No file at all keeps the scene's roster without trying the build's copy. A file that is
    // refused leads to the build's copy, and only if that is refused too does the scene's roster
    // stay.
    if (!text) {
        engine::Log::warning(std::string("CharacterManager: no ") + CharacterInfoData::FileName +
                             "; the roster set in the scene stays");
    } else if (!UseRoster(text, "") &&
               !UseRoster(VXPlugins::GameBalancing::GameBalancingPlugin::GetDefaultFileData(
                              CharacterInfoData::FileName, false),
                          "the copy in the build of ")) {
        engine::Log::error("CharacterManager: the roster set in the scene stays");
    }
    // The results are dropped on purpose: the read itself unlocks and saves the entries that ask
    // for nothing. Saved tokens are not laid over the roster yet, so they open nothing here.
    for (Character& entry : CharacterInfo.CharacterInfoList) entry.bIsUnlocked();
}

void CharacterManager::ReadPrefsData() {
    ReadCharacterUnlockData();
    ReadCharacterTokensData();
}

// The first character's keys are never read: it needs nothing, or stays as the roster says.
void CharacterManager::ReadCharacterUnlockData() {
    auto& list = CharacterInfo.CharacterInfoList;
    // The key's presence is enough; its value is not read. An entry without a key keeps its flag,
    // so this never locks one again.
    for (size_t i = 1; i < list.size(); ++i)
        if (Prefs::hasKey(key(typeAt(i), UnlockSuffix))) list[i].m_bIsUnlocked = true;
}

void CharacterManager::ReadCharacterTokensData() {
    auto& list = CharacterInfo.CharacterInfoList;
    for (size_t i = 1; i < list.size(); ++i) {
        const std::string name = key(typeAt(i), TokenCountSuffix);
        // Nothing is unlocked here. An entry whose saved count meets its requirement opens the
        // next time its lock is read.
        if (Prefs::hasKey(name)) list[i].CollectedTokens(Prefs::getInt(name));
    }
}

// ---- look-ups -------------------------------------------------------------------------------------

Character* CharacterManager::GetCharacterData(CharacterType type) {
    // Searched by type and not by index, so it still answers correctly after an entry has been
    // erased. The pointer is good only until the list is replaced or shortened.
    for (Character& entry : CharacterInfo.CharacterInfoList)
        if (entry.type == type) return &entry;
    return nullptr;
}

bool CharacterManager::IsCharacterUnlocked(CharacterType type) {
    Character* entry = GetCharacterData(type);
    // A type the roster does not know counts as locked.
    return entry && entry->bIsUnlocked();
}

bool CharacterManager::IsAllCharacterUnlocked() {
    auto& list = CharacterInfo.CharacterInfoList;
    // The first entry is left out, as in the other loops from 1. The lock is read before
    // comingSoon, so even an entry marked as coming soon can be unlocked by this test.
    for (size_t i = 1; i < list.size(); ++i)
        if (!list[i].bIsUnlocked() && !list[i].comingSoon) return false;
    return true;
}

// With a price of 500 and tokens worth 10, 20 tokens leave 300; 60 tokens would give -100 and so
// cost 0. An unknown type also gives 0, so 0 alone does not prove that a character exists.
int CharacterManager::GetCharacterUnlockAmount(CharacterType type) {
    const Character* entry = GetCharacterData(type);
    if (!entry) return 0;
    // The store charges this: tokens worth more than the price must not pay the player.
    return std::max(0, clampToInt(int64_t{entry->UnlockAmount} -
                                  int64_t{entry->CollectedTokens()} * CharacterInfo.CharTokenValueInGold));
}

PowerUpTypes CharacterManager::GetLinkedPowerup(CharacterType type) {
    const Character* entry = GetCharacterData(type);
    return entry ? entry->LinkedPowerup : PowerUpTypes::None;
}

int CharacterManager::GetPowerupFrequency(CharacterType type) {
    const Character* entry = GetCharacterData(type);
    return entry ? entry->PowerupFrequency : 0;
}

// Draws an entry at random in proportion to its weight and returns its index. With weights 30 for
// entry 1 and 70 for entry 3, a roll of 29 picks 1 and a roll of 30 picks 3.
int CharacterManager::GetNextCharacterToken() {
    auto& list = CharacterInfo.CharacterInfoList;
    std::vector<size_t> candidates;
    int total = 0;
    for (size_t i = 1; i < list.size(); ++i) {
        if (list[i].bIsUnlocked() || list[i].comingSoon) continue;
        // The indices are kept so that the second pass walks exactly the entries whose weights
        // make up total.
        candidates.push_back(i);
        total += list[i].Weightage;
    }
    // No candidate, or only weights of 0. The first entry never takes part, so 0 can stand for no
    // token.
    if (total <= 0) return 0;
    const int roll = engine::Random::range(0, total);
    int sum = 0;
    for (size_t i : candidates) {
        sum += list[i].Weightage;
        // The strict comparison means an entry of weight 0 is never picked, as it does not raise
        // the sum.
        if (sum > roll) return static_cast<int>(i);
    }
    return 0;
}

// ---- unlocking and tokens -------------------------------------------------------------------------

void CharacterManager::SetCharacterUnlocked(CharacterType type) {
    Character* entry = GetCharacterData(type);
    if (!entry) {
        engine::Log::error("CharacterManager: no roster entry of type " +
                           std::to_string(static_cast<int>(type)) + " to unlock");
        return;
    }
    // The flag goes up before the rest. IsAllCharacterUnlocked below reads other entries and may
    // come back here for one of them; a flag already set keeps this entry from being unlocked
    // again in turn.
    entry->bIsUnlocked(true);
    Prefs::setInt(key(type, UnlockSuffix), 1);
    FreeSpinPanel* spin = freeSpinPanel ? freeSpinPanel.get() : FreeSpinPanel::instance.get();
    // The spin panel and the offers may still hold this type, which is now unlocked, so both are
    // cleared of it.
    if (spin && spin->CapType == type) spin->CapType = CharacterType::NONE;
    if (FreeCoinsMenuManager* offers = FreeCoinsMenuManager::instance.get()) offers->EmptyCapOfferFor(type);
    // With nobody left to unlock, the world drops its caps. The spin panel is set up again only
    // now, after its CapType has been cleared above.
    if (IsAllCharacterUnlocked()) {
        if (InfiniteObjectManager* manager = world()) manager->RemoveCapFromCollectables();
        if (spin) spin->initialize();
    }
}

// The count is added to the tokens already held, not put in their place: 12 held and 3 passed in
// save 15.
void CharacterManager::SetCharCollectedTokens(CharacterType type, int count) {
    Character* entry = GetCharacterData(type);
    if (!entry) {
        engine::Log::error("CharacterManager: no roster entry of type " +
                           std::to_string(static_cast<int>(type)) + " to collect tokens for");
        return;
    }
    entry->CollectedTokens(clampToInt(int64_t{entry->CollectedTokens()} + count));
    Prefs::setInt(key(type, TokenCountSuffix), entry->CollectedTokens());
    // The new count is saved before the unlock. Reaching the requirement is enough, whatever the
    // price, and a requirement of 0 is met at once.
    if (entry->CollectedTokens() >= entry->ReqCharToken) SetCharacterUnlocked(type);
    // Only a run shows the toast; the menu's rewards have their own popups.
    if (GUIManager* gui = GUIManager::instance.get(); gui && gui->guiState == GUIState::InGame)
        gui->ShowCharacterTokenNotification(type);
}

// ---- selection ------------------------------------------------------------------------------------

CharacterType CharacterManager::CurrentSelChar() {
    // The choice is read from the save once and then kept in the member, so later calls skip the
    // look-up.
    if (m_CurSelCharacter != CharacterType::NONE) return m_CurSelCharacter;
    // On a first run the default is also written, so the key exists from then on.
    if (!Prefs::hasKey(CurrentCharacterKey)) {
        m_CurSelCharacter = CharacterType::CHARACTER_1;
        Prefs::setString(CurrentCharacterKey, CharacterTypeName(m_CurSelCharacter));
        return m_CurSelCharacter;
    }
    const std::string saved = Prefs::getString(CurrentCharacterKey);
    const std::optional<CharacterType> parsed = ParseCharacterType(saved);
    // The name must be a known type and also have an entry, since the roster in use may lack it.
    if (parsed && GetCharacterData(*parsed)) {
        m_CurSelCharacter = *parsed;
    } else {
        // The saved choice is kept: a later roster may know it again.
        engine::Log::error("CharacterManager: the saved " + std::string(CurrentCharacterKey) + " \"" + saved +
                           "\" names no character of the roster; CHARACTER_1 is played");
        m_CurSelCharacter = CharacterType::CHARACTER_1;
    }
    return m_CurSelCharacter;
}

void CharacterManager::CurrentSelChar(CharacterType type) {
    // Compared with the saved choice, so a first write of the same character keeps the hero.
    if (type == CurrentSelChar()) return;
    // Tested before anything changes, so a refused type leaves the member, the saved choice and
    // the hero as they were.
    if (!GetCharacterData(type)) {
        engine::Log::error("CharacterManager: no roster entry of type " +
                           std::to_string(static_cast<int>(type)) + " to select");
        return;
    }
    m_CurSelCharacter = type;
    Prefs::setString(CurrentCharacterKey, CharacterTypeName(type));
    // The run flow controller lays the new hero when the store closes; until then nothing holds one.
    if (PlayerController* hero = PlayerController::instance.get()) hero->gameObject().destroy();
}

// The templates are indexed by type value, so their order must follow the types. A type without a
// template gives null, which the caller has to expect.
std::shared_ptr<const engine::Template> CharacterManager::GetSelectedCharacter() {
    const int index = static_cast<int>(CurrentSelChar());
    if (index < 0 || index >= static_cast<int>(characters.size())) return nullptr;
    return characters[static_cast<size_t>(index)];
}

// Text keys count from one: type 0 reads "Character_1" and type 4 reads "Character_5". Other
// numbers give an empty name.
std::string CharacterManager::GetCharacterName(int type) {
    if (type < 0 || type > 4) return {};
    return Globals::GetText("Character_" + std::to_string(type + 1));
}

// ---- the older line -------------------------------------------------------------------------------

void CharacterManager::RetainOldCharacterData() {
    if (DataManager* store = data()) {
        const size_t count = CharacterInfo.CharacterInfoList.size();
        // A cost of -1 in the older save data marks a character as bought. The first entry is
        // passed over here too.
        for (size_t n = 1; n < count; ++n)
            if (store->getCharacterCost(static_cast<int>(n)) == -1) SetCharacterUnlocked(typeAt(n));
    } else {
        engine::Log::error("CharacterManager: no save data to read the older line's purchases from");
    }
    Character* heroine = GetCharacterData(CharacterType::CHARACTER_5);
    // The fifth character stays only for a player who has it unlocked; for others its entry and
    // its card are removed below.
    if (!heroine || heroine->bIsUnlocked()) return;
    auto& list = CharacterInfo.CharacterInfoList;
    // heroine points into this list and must not be used after the erase.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const Character& c) { return c.type == CharacterType::CHARACTER_5; }),
               list.end());
    SpecialPowerUpPanel* panel =
        characterSelectionpPanel ? characterSelectionpPanel.get() : SpecialPowerUpPanel::instance.get();
    if (panel)
        panel->DeleteYelnaCharacterUI();
    else
        engine::Log::warning("CharacterManager: no character panel to drop the fifth card from");
}

// Conversion adds to the tokens held, so a second run would count the same items twice. The mark
// in the save data is set after all three types are done.
void CharacterManager::RetainItemProgression() {
    for (CharacterType type :
         {CharacterType::CHARACTER_2, CharacterType::CHARACTER_3, CharacterType::CHARACTER_4})
        ConvertOlderItemsToToken(type);
    if (DataManager* store = data()) store->ItemDataPreserved(true);
}

void CharacterManager::ConvertOlderItemsToToken(CharacterType type) {
    const Character* entry = GetCharacterData(type);
    if (!entry) return;
    std::vector<DataManager::MileStoneRewards> collection = savedAddOnsCollection();
    // The older enumeration has NONE at 0, so its values lie one higher: type value 1 becomes 2,
    // SOLVANI_WARRIOR.
    const auto variant =
        CharacterData::Name(static_cast<CharacterData::eCharacter>(static_cast<int>(type) + 1));
    // Counts of all matching records are added in 64 bits, so many large ones do not overflow.
    int64_t sum = 0;
    for (const DataManager::MileStoneRewards& record : collection)
        if (LittleSolvaniManager::Name(record.m_Character) == variant) sum += record.count;
    // Each add-on is worth a 35th of the requirement, and a part of a token is rounded up. With 50
    // tokens required, 3 add-ons give 50 / 35 * 3, about 4.29, and so 5 tokens.
    const float tokens =
        std::ceil(static_cast<float>(entry->ReqCharToken) / OlderLineAddOnTotal * static_cast<float>(sum));
    // The list is moved away here, so the sum has to be finished before this line.
    if (DataManager* store = data()) store->CharacterAdonsCollectionList = std::move(collection);
    // The limits are compared as double because a float cannot hold 2147483647 exactly, and
    // casting a number outside the int range would be undefined. The call may unlock the character
    // straight away.
    SetCharCollectedTokens(type, static_cast<int>(std::clamp<double>(tokens, std::numeric_limits<int>::min(),
                                                                     std::numeric_limits<int>::max())));
}
