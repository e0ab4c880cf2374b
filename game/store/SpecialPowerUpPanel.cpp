/*
 * Runs the store screen where the player browses, buys, upgrades and equips characters and three
 * kinds of gear. Catalogue items and their on-screen records are parallel lists matched by index,
 * and the index of the card in front is kept apart from what is equipped. Opening a page sets
 * activePanel, which the purchase and select-button code reads to know what it acts on. A purchase
 * changes the item or roster and the balance first, then redraws the cards and button and starts
 * the counter that runs the coin or token label to the new balance.
 */
#include "store/SpecialPowerUpPanel.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <type_traits>

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "core/Narrative/NarrativeManager.h"
#include "core/Utils/Globals.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "runner/Characters/CharacterManager.h"
#include "runner/PowerUps/SpecialPowerUpManager.h"
#include "services/Utils/VXFormat.h"
#include "store/CharactersUI.h"
#include "ui/GUIManager.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"

namespace {

// These names are the keys by which a running count is stopped before its successor starts. Two
// separate keys let the coin and token counts run side by side.
constexpr const char* CoinRoutine = "CoinUpdateAnimation";
constexpr const char* TokenRoutine = "TokenUpdateAnimation";

// An empty handle is skipped, so callers need not check that a part exists. A GameObject is
// switched directly, any other part through the object that carries it.
template <class T> void show(const engine::Handle<T>& handle, bool active) {
    if (T* part = handle.get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>)
            part->setActive(active);
        else
            part->gameObject().setActive(active);
    }
}
// Switches the object above the given one, so siblings under the same parent appear and vanish
// with it. An object without a parent is left alone.
void showParent(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get())
        if (engine::Transform* parent = o->transform().parent()) parent->gameObject().setActive(active);
}
template <class T> void showParentOf(const engine::Handle<T>& widget, bool active) {
    if (T* w = widget.get())
        if (engine::Transform* parent = w->transform().parent()) parent->gameObject().setActive(active);
}
void setText(const engine::Handle<engine::ui::Label>& label, const std::string& text) {
    if (engine::ui::Label* l = label.get()) l->setText(text);
}
void setAlpha(engine::ui::Widget* widget, float alpha) {
    if (widget) widget->setAlpha(alpha);
}
void buttonSound() {
    AudioManager::PlayEffect(SoundEffects::ButtonPress);
}
bool twoFingers() {
    return engine::Input::touchCount() > 1;
}

// Characters and bikes map to None, which is how the rest of the panel tells gear pages from the
// others.
SpecialPowerUpTypes gearKind(SelectableType kind) {
    switch (kind) {
    case SelectableType::hoverBoard:
        return SpecialPowerUpTypes::HoverBoard;
    case SelectableType::headStart:
        return SpecialPowerUpTypes::HeadStart;
    case SelectableType::megaHeadStart:
        return SpecialPowerUpTypes::MegaHeadStart;
    default:
        return SpecialPowerUpTypes::None;
    }
}

bool isGear(SelectableType kind) {
    return gearKind(kind) != SpecialPowerUpTypes::None;
}

// Counts the label toward the balance the way the store's counters do: a tenth of the difference
// for a large one, one by one for a small one, every 0.1 s, ending on the balance.
engine::Routine countBalance(engine::Handle<engine::ui::Label> label, bool tokens) {
    // The save data or the label may be absent; the count then ends before it touches either.
    DataManager* data = DataManager::instance.get();
    if (!label || !data) co_return;
    // A label that shows no whole number counts from 0.
    std::int64_t shown = 0;
    // Only leading digits are read, so "1,250" would count from 1. The reference into the label is
    // used before the first wait and not after it.
    const std::string& text = label->text();
    std::from_chars(text.data(), text.data() + text.size(), shown);
    // The balance is read once, so a later change needs a new count; CoinUpdate and TokenUpdate
    // must therefore be called after the balance has been adjusted.
    const std::int64_t target = tokens ? data->GetReviveCount() : data->GetTotalCoins();
    const std::int64_t diff = target - shown;
    // From 100 to 345 the difference is 245 and the step 24: ten steps reach 340 and the eleventh
    // is clamped to 345. From 7 to 4 the step is -1. With no difference the step is 1 and the loop
    // below doesn't run.
    const std::int64_t step = diff >= -9 && diff <= 9 ? (diff < 0 ? -1 : 1) : diff / 10;
    while (step >= 1 ? shown < target : shown > target) {
        shown = step >= 1 ? std::min(shown + step, target) : std::max(shown + step, target);
        // The label can be destroyed during a wait, so the handle is resolved again on each round
        // instead of keeping the pointer.
        engine::ui::Label* on = label.get();
        if (!on) co_return;
        on->setText(std::to_string(shown));
        co_await engine::waitSeconds(0.1f);
    }
}

} // namespace

// Gives the content type sent with the selection analytics event, so changing a text here changes
// what is reported.
std::string SelectableTypeName(SelectableType type) {
    switch (type) {
    case SelectableType::characters:
        return "characters";
    case SelectableType::bikes:
        return "bikes";
    case SelectableType::hoverBoard:
        return "hoverBoard";
    case SelectableType::headStart:
        return "headStart";
    case SelectableType::megaHeadStart:
        return "megaHeadStart";
    }
    // A value outside the enumeration comes out as its number instead of an empty text.
    return std::to_string(static_cast<int>(type));
}

// The result is a key for Globals::GetText, not the text to display. It can differ from the
// enumerator's name: Invincibility gives "BODY ARMOR". Kinds without an entry give an empty key.
std::string SpecialPowerUpPanel::GetPowerupLabelId(int powerUp) {
    switch (static_cast<PowerUpTypes>(powerUp)) {
    case PowerUpTypes::DoubleCoin:
        return "DOUBLE COIN";
    case PowerUpTypes::CoinMagnet:
        return "COIN MAGNET";
    case PowerUpTypes::Invincibility:
        return "BODY ARMOR";
    case PowerUpTypes::SpeedIncrease:
        return "POWER BOOTS";
    case PowerUpTypes::JetPack:
        return "JETPACK";
    default:
        return "";
    }
}

// The names go to setSpriteName exactly as written, so spelling and capitals count; the jetpack's
// does not follow the pattern of the others.
std::string SpecialPowerUpPanel::GetSpriteNameForPowerup(int powerUp) {
    switch (static_cast<PowerUpTypes>(powerUp)) {
    case PowerUpTypes::DoubleCoin:
        return "shop_double coin";
    case PowerUpTypes::CoinMagnet:
        return "shop_coinmagnet";
    case PowerUpTypes::Invincibility:
        return "shop_shield";
    case PowerUpTypes::SpeedIncrease:
        return "shop_speedboost";
    case PowerUpTypes::JetPack:
        return "Shop_Jepack";
    default:
        return "";
    }
}

void SpecialPowerUpPanel::awake() {
    instance = this;
    // The captions are looked up once here and reused by each redraw of the select button, so a
    // change of language shows on it only after another awake.
    DISPLAY_SELECT = Globals::GetText("Select");
    DISPLAY_SELECTED = Globals::GetText("Selected");
    activePanel = SelectableType::characters;
}

// The first call covers the coming-soon state of all cards; the second fills in the card in front
// and ends by redrawing the select button.
void SpecialPowerUpPanel::UpdateAllPanelDetails() {
    UpdateAllCharacterProfiles();
    UpdateCharacterPanelInfo();
}

// ---- catalogue lookups ----------------------------------------------------------------------------

std::vector<SpecialPowerUps>* SpecialPowerUpPanel::ItemsOf(SelectableType kind) const {
    // Null means that the manager or its catalogue isn't there yet. UpgradeCurrentItem changes
    // entries through this pointer, so it must lead to the manager's own data and not to a copy.
    SpecialPowerUpManager* manager = SpecialPowerUpManager::instance.get();
    if (!manager || !manager->specialPowerUpData) return nullptr;
    return manager->specialPowerUpData->data.ItemsOf(gearKind(kind));
}

// Record i displays item i of ItemsOf for the same kind. Characters and bikes have no such
// records, and the null returned for them makes the gear redraws below do nothing.
std::vector<SpecialPowerUpsUI>* SpecialPowerUpPanel::RecordsOf(SelectableType kind) {
    switch (kind) {
    case SelectableType::hoverBoard:
        return &hoverBoardsUI;
    case SelectableType::headStart:
        return &headStartsUI;
    case SelectableType::megaHeadStart:
        return &megaHeadStartsUI;
    default:
        return nullptr;
    }
}

// This is the card in front, which the player may only be looking at; ActiveOf gives the equipped
// one. Bikes have no index and give -1.
int SpecialPowerUpPanel::SelectedOf(SelectableType kind) const {
    switch (kind) {
    case SelectableType::characters:
        return selectedCharacter;
    case SelectableType::hoverBoard:
        return selectedHoverBoard;
    case SelectableType::headStart:
        return selectedHeadStart;
    case SelectableType::megaHeadStart:
        return selectedMegaHeadStart;
    default:
        return -1;
    }
}

// Characters give -1 here because their current choice is held by CharacterManager, not by the
// power-up manager.
int SpecialPowerUpPanel::ActiveOf(SelectableType kind) const {
    SpecialPowerUpManager* manager = SpecialPowerUpManager::instance.get();
    if (!manager) return -1;
    switch (kind) {
    case SelectableType::hoverBoard:
        return manager->activeHoverBoard();
    case SelectableType::headStart:
        return manager->activeHeadStart();
    case SelectableType::megaHeadStart:
        return manager->activeMegaHeadStart();
    default:
        return -1;
    }
}

// Resolves the open page's index against the catalogue and returns null when it is out of range,
// so callers can test the pointer alone. Don't keep it across a change to the item list.
SpecialPowerUps* SpecialPowerUpPanel::ItemInFront() {
    std::vector<SpecialPowerUps>* items = ItemsOf(activePanel);
    const int index = SelectedOf(activePanel);
    if (!items || index < 0 || static_cast<size_t>(index) >= items->size()) return nullptr;
    return &(*items)[static_cast<size_t>(index)];
}

// ---- pages -----------------------------------------------------------------------------------------

void SpecialPowerUpPanel::EnableCharactersPanel() {
    // The sound belongs to the tab handlers, so code that calls EnablePanel directly switches
    // pages silently.
    buttonSound();
    EnablePanel(SelectableType::characters);
}
void SpecialPowerUpPanel::EnableHoverboardPanel() {
    buttonSound();
    EnablePanel(SelectableType::hoverBoard);
}
void SpecialPowerUpPanel::EnableHeadStartPanel() {
    buttonSound();
    EnablePanel(SelectableType::headStart);
}
void SpecialPowerUpPanel::EnableMegaHeadStartPanel() {
    buttonSound();
    EnablePanel(SelectableType::megaHeadStart);
}

void SpecialPowerUpPanel::EnablePanel(SelectableType kind) {
    // Bikes have no page, so the request is dropped before activePanel changes and the open page
    // stays in charge.
    if (kind == SelectableType::bikes) return;
    activePanel = kind;
    show(charactersPanel, false);
    show(dragCharacters, false);
    // The characters tab is set back to its normal look first; only the characters case below
    // replaces it, so opening a gear page needs no tab code of its own.
    engine::ui::Sprite* tab =
        characterButton ? characterButton->gameObject().getComponent<engine::ui::Sprite>() : nullptr;
    if (tab) tab->setSpriteName("Button_normal");
    switch (kind) {
    case SelectableType::characters:
        show(charactersPanel, true);
        show(dragCharacters, true);
        if (tab) tab->setSpriteName("ButtonoOff");
        break;
    case SelectableType::hoverBoard:
        show(hoverboardPanel, true);
        show(dragHoverBoard, true);
        break;
    case SelectableType::headStart:
        show(headStartPanel, true);
        show(dragHeadStart, true);
        break;
    case SelectableType::megaHeadStart:
        show(megaHeadStartPanel, true);
        show(dragMegaHeadStart, true);
        break;
    default:
        break;
    }
    // Fills the gear cards just shown. For the characters page this returns at once, since
    // RecordsOf has no records for it.
    UpdatePanelDetails(kind);
}

void SpecialPowerUpPanel::UpdatePanelDetails(SelectableType kind) {
    std::vector<SpecialPowerUps>* items = ItemsOf(kind);
    std::vector<SpecialPowerUpsUI>* records = RecordsOf(kind);
    if (!items || !records) return;
    const int active = ActiveOf(kind);
    // The two lists can differ in length, for example when the catalogue holds more items than the
    // scene has cards; only the pairs present in both are drawn.
    for (size_t i = 0; i < records->size() && i < items->size(); ++i) {
        const SpecialPowerUps& item = (*items)[i];
        SpecialPowerUpsUI& ui = (*records)[i];
        setText(ui.displayName, item.displayName);
        setText(ui.description, item.description);
        // A fully upgraded item has no next cost, so its label keeps the old text. The price of
        // unlocking isn't shown here but on the select button.
        if (!item.IsFullyUpgraded()) setText(ui.cost, VXFormat::ToText(item.GetNextUpgradeCost()));
        const bool unlocked = item.status == SpecialPowerUpSelectionStates::unLocked;
        show(ui.unlockButton, !unlocked);
        show(ui.lockedGrid, !unlocked);
        show(ui.locked, !unlocked);
        if (unlocked) {
            show(ui.upgradeButton, !item.IsFullyUpgraded());
            show(ui.fullyUpgraded, item.IsFullyUpgraded());
            if (engine::ui::Label* description = ui.description.get()) description->setColor(textDefault);
            // Only an unlocked item can carry the mark. Without a manager active is -1, which
            // matches no index, so no card is marked.
            show(ui.selected, static_cast<int>(i) == active);
        } else {
            show(ui.upgradeButton, false);
            show(ui.fullyUpgraded, false);
            if (engine::ui::Label* description = ui.description.get())
                description->setColor(engine::Color{0.5f, 0.5f, 0.5f, 1});
            show(ui.selected, false);
        }
    }
}

void SpecialPowerUpPanel::UpdateInfo(SelectableType kind) {
    if (kind == SelectableType::characters) {
        UpdateCharacterPanelInfo();
        return;
    }
    std::vector<SpecialPowerUpsUI>* records = RecordsOf(kind);
    if (!records) return;
    UpdatePanelInfo(*records, SelectedOf(kind));
    // The button is redrawn for activePanel, whatever kind was passed in.
    UpdateSelectbutton();
}

// Exactly the record at index shows its info; an index of -1 or one past the end hides them all.
void SpecialPowerUpPanel::UpdatePanelInfo(std::vector<SpecialPowerUpsUI>& records, int index) {
    for (size_t i = 0; i < records.size(); ++i) show(records[i].info, static_cast<int>(i) == index);
}

// ---- level bars -----------------------------------------------------------------------------------

namespace {

// Bar i is lit while i is below the level: at level 3 of five bars, 0, 1 and 2 are lit. A child
// without a sprite is skipped but still takes up an index, so the order and number of children in
// the grid matter.
void drawBars(const SpecialPowerUpsUI& ui, const SpecialPowerUps& item) {
    engine::ui::Grid* grid = ui.upgradeGrid.get();
    if (!grid) return;
    engine::Transform& bars = grid->transform();
    for (size_t i = 0; i < bars.childCount(); ++i)
        if (auto* bar = bars.getChild(i)->gameObject().getComponent<engine::ui::Sprite>())
            bar->setEnabled(static_cast<int>(i) < item.currentLevel);
}

} // namespace

void SpecialPowerUpPanel::UpdateCurrentLevelBars() {
    std::vector<SpecialPowerUpsUI>* records = RecordsOf(activePanel);
    const SpecialPowerUps* item = ItemInFront();
    const int index = SelectedOf(activePanel);
    // A non-null item already proves that the index isn't negative, which makes the cast sound.
    // The upper bound is checked again because there may be fewer records than items.
    if (!records || !item || static_cast<size_t>(index) >= records->size()) return;
    drawBars((*records)[static_cast<size_t>(index)], *item);
}

void SpecialPowerUpPanel::UpdateLevelBars(SelectableType kind) {
    std::vector<SpecialPowerUps>* items = ItemsOf(kind);
    std::vector<SpecialPowerUpsUI>* records = RecordsOf(kind);
    if (!items || !records) return;
    for (size_t i = 0; i < records->size() && i < items->size(); ++i) drawBars((*records)[i], (*items)[i]);
}

void SpecialPowerUpPanel::UpdateAllLevelBars() {
    UpdateLevelBars(SelectableType::headStart);
    UpdateLevelBars(SelectableType::megaHeadStart);
    UpdateLevelBars(SelectableType::hoverBoard);
}

// ---- the character page ---------------------------------------------------------------------------

void SpecialPowerUpPanel::UpdateCharacterPanelInfo() {
    CharacterManager* roster = CharacterManager::instance.get();
    if (!roster) return;
    const CharacterType current = roster->CurrentSelChar();
    for (size_t c = 0; c < charactersUI.size(); ++c) {
        CharactersUI* card = charactersUI[c].get();
        if (!card) continue;
        const auto type = static_cast<CharacterType>(c);
        setText(card->displayName, CharacterManager::GetCharacterName(static_cast<int>(c)));
        // Both marks are cleared before the details are filled in and set again at the end of the
        // round for every card, not just the one in front.
        show(card->selected, false);
        show(card->locked, false);
        Character* entry = roster->GetCharacterData(type);
        if (static_cast<int>(c) == selectedCharacter && entry) {
            // This opens the frame around the profile; UpdateCharacterProfile below decides
            // whether the profile itself or the coming-soon patch is visible inside it.
            showParent(card->characterProfileHolder, true);
            UpdateCharacterProgressBar(*card, *entry);
            UpdateLinkedPowerUpDetails(static_cast<int>(c), *entry);
            UpdateCharacterProfile(*card, *entry);
            switch (entry->unlockBy) {
            case UnlockingMethod::NONE:
                setText(card->description, Globals::GetText("Free_Character"));
                // This must come after UpdateCharacterProgressBar, which always shows the bar; a
                // free character has nothing to collect, so it is hidden again.
                show(card->progress, false);
                break;
            case UnlockingMethod::GrindCurrency:
                setText(card->description, Globals::GetText("Unlock_With_Soft_Currency"));
                break;
            case UnlockingMethod::PremiumCurrency:
                setText(card->description, Globals::GetText("Unlock_With_Hard_Currency"));
                break;
            }
        } else {
            showParent(card->characterProfileHolder, false);
        }
        show(card->selected, type == current);
        show(card->locked, !roster->IsCharacterUnlocked(type));
    }
    UpdateSelectbutton();
}

void SpecialPowerUpPanel::UpdateAllCharacterProfiles() {
    CharacterManager* roster = CharacterManager::instance.get();
    if (!roster) return;
    for (size_t c = 0; c < charactersUI.size(); ++c)
        if (CharactersUI* card = charactersUI[c].get())
            if (const Character* entry = roster->GetCharacterData(static_cast<CharacterType>(c)))
                UpdateCharacterProfile(*card, *entry);
}

// The profile and the coming-soon patch exclude each other, so both are set from the one flag on
// each call.
void SpecialPowerUpPanel::UpdateCharacterProfile(CharactersUI& card, const Character& entry) {
    show(card.characterProfileHolder, !entry.comingSoon);
    show(card.comingSoonPatch, entry.comingSoon);
    show(card.greyedImage, entry.comingSoon);
}

void SpecialPowerUpPanel::UpdateCharacterProgressBar(CharactersUI& card, Character& entry) {
    show(card.progress, true);
    const int required = entry.ReqCharToken;
    // An unlocked character shows a full bar whatever was collected: with 50 required the label
    // reads "50/50" even if it was bought with 10 tokens in hand.
    if (entry.bIsUnlocked()) {
        if (engine::ui::ProgressBar* bar = card.progress.get()) bar->setValue(1);
        setText(card.progressLabel, std::to_string(required) + "/" + std::to_string(required));
    } else {
        const int collected = entry.CollectedTokens();
        // With 20 of 50 tokens the bar stands at 0.4. A requirement of 0 leaves it empty instead
        // of dividing by zero.
        if (engine::ui::ProgressBar* bar = card.progress.get())
            bar->setValue(required > 0 ? static_cast<float>(collected) / static_cast<float>(required) : 0);
        setText(card.progressLabel, std::to_string(collected) + "/" + std::to_string(required));
    }
}

void SpecialPowerUpPanel::UpdateLinkedPowerUpDetails(int card, const Character& entry) {
    if (card < 0 || static_cast<size_t>(card) >= charactersUI.size()) return;
    CharactersUI* ui = charactersUI[static_cast<size_t>(card)].get();
    if (!ui) return;
    // Without a linked power-up the image's parent is hidden too, so no empty frame is left on the
    // card.
    if (entry.LinkedPowerup == PowerUpTypes::None) {
        show(ui->notification, false);
        showParentOf(ui->powerupImage, false);
        return;
    }
    const int powerUp = static_cast<int>(entry.LinkedPowerup);
    show(ui->notification, true);
    showParentOf(ui->powerupImage, true);
    // The bracketed codes set the power-up's name off in a different colour. Only that name goes
    // through GetText; the words around it are fixed.
    setText(ui->powerupDesc, "[424F7BFF]INCREASE FREQUENCY OF[-] [FE7400FF]" +
                                 Globals::GetText(GetPowerupLabelId(powerUp)) +
                                 "[-] [424F7BFF]POWERUP IN THE RUN[-]");
    if (engine::ui::Sprite* image = ui->powerupImage.get())
        image->setSpriteName(GetSpriteNameForPowerup(powerUp));
}

void SpecialPowerUpPanel::UpdateBG() {
    if (activePanel != SelectableType::characters) return;
    for (size_t c = 0; c < charactersUI.size(); ++c) {
        CharactersUI* card = charactersUI[c].get();
        if (!card) continue;
        const bool front = static_cast<int>(c) == selectedCharacter;
        if (engine::ui::Sprite* background = card->background.get())
            background->setSpriteName(front ? "day-selected" : "day-deselected");
        // The front card's button is disabled and the others are enabled, so a tap can only land
        // on a card that isn't already in front.
        if (auto* button = card->gameObject().getComponent<engine::ui::Button>())
            button->setIsEnabled(!front);
    }
}

void SpecialPowerUpPanel::OnTapPowerup() {
    if (selectedCharacter < 0 || static_cast<size_t>(selectedCharacter) >= charactersUI.size()) return;
    if (CharactersUI* card = charactersUI[static_cast<size_t>(selectedCharacter)].get())
        show(card->notification, true);
}

void SpecialPowerUpPanel::SetDisabled(int card) {
    if (card < 0 || static_cast<size_t>(card) >= charactersUI.size()) return;
    CharactersUI* ui = charactersUI[static_cast<size_t>(card)].get();
    if (!ui) return;
    if (engine::ui::ProgressBar* bar = ui->progress.get())
        setAlpha(bar->gameObject().getComponentInChildren<engine::ui::Widget>(), 0.8f);
    setAlpha(ui->progressLabel.get(), 0.8f);
    setAlpha(ui->displayName.get(), 0.8f);
    setAlpha(ui->description.get(), 0.8f);
    setAlpha(ui->image.get(), 0.8f);
}

// ---- the select button ----------------------------------------------------------------------------

void SpecialPowerUpPanel::UpdateSelectbutton() {
    if (activePanel == SelectableType::bikes) return;
    // The button's parts are stored per page and indexed by the enumerator's value, so the order
    // of SelectableType has to match the order in which these arrays are filled.
    const auto page = static_cast<size_t>(activePanel);
    const engine::Handle<engine::ui::Label>& caption = selectButtonTexts[page];
    const engine::Handle<engine::GameObject>& disabled = lockedButton[page];
    const engine::Handle<engine::GameObject>& coins = coinsOnButton[page];
    const engine::Handle<engine::GameObject>& tokens = tokensOnButton[page];

    bool unlocked = false;
    bool isActive = false;
    if (activePanel == SelectableType::characters) {
        CharacterManager* roster = CharacterManager::instance.get();
        const auto type = static_cast<CharacterType>(selectedCharacter);
        Character* entry = roster ? roster->GetCharacterData(type) : nullptr;
        if (!entry) return;
        unlocked = roster->IsCharacterUnlocked(type);
        isActive = roster->CurrentSelChar() == type;
        if (!unlocked) {
            show(disabled, false);
            // A character that isn't out yet gets neither a price nor a Select caption.
            if (entry->comingSoon) {
                show(caption, false);
                return;
            }
            // SelectCharacter charges the amount from this same call, so the price shown is the
            // price paid.
            setText(caption, std::to_string(roster->GetCharacterUnlockAmount(type)));
            show(caption, true);
            const bool premium = entry->unlockBy == UnlockingMethod::PremiumCurrency;
            show(tokens, premium);
            show(coins, !premium);
            return;
        }
    } else {
        const SpecialPowerUps* item = ItemInFront();
        if (!item) return;
        unlocked = item->status == SpecialPowerUpSelectionStates::unLocked;
        // The item in front is the equipped one when its index equals the manager's active index.
        isActive = SelectedOf(activePanel) == ActiveOf(activePanel);
        if (!unlocked) {
            setText(caption, std::to_string(item->unlockCost));
            show(caption, true);
            // Gear is sold for coins alone, so there is no token case here.
            show(coins, true);
            show(disabled, false);
            return;
        }
    }
    // An unlocked item shows no price, so neither currency's icon.
    show(coins, false);
    show(tokens, false);
    if (!isActive) {
        setText(caption, DISPLAY_SELECT);
        show(caption, true);
        show(disabled, false);
    } else {
        // For the item in use, the disabled overlay takes the place of the caption.
        show(caption, false);
        show(disabled, true);
    }
}

// ---- purchases and selection ----------------------------------------------------------------------

void SpecialPowerUpPanel::ShowBuyMore(bool tokens) {
    GUIManager* gui = GUIManager::instance.get();
    if (!gui) return;
    // The panel is recorded before the popup opens, so the popup finds it already in place.
    gui->CallBack_Object = gui->specialPowerUpPanel;
    if (tokens)
        gui->ShowBuyMoreCurrencyPopup();
    else
        gui->ShowBuyMoreCoinsPopup();
}

// Despite its name this also buys: a locked item is unlocked at its unlockCost, an unlocked one
// goes up a level at its next upgrade cost. SelectCurrentSP relies on the first case.
void SpecialPowerUpPanel::UpgradeCurrentItem() {
    if (!isGear(activePanel)) return;
    SpecialPowerUps* item = ItemInFront();
    DataManager* data = DataManager::instance.get();
    SpecialPowerUpManager* manager = SpecialPowerUpManager::instance.get();
    if (item && data && manager && manager->specialPowerUpData) {
        const bool unlocked = item->status == SpecialPowerUpSelectionStates::unLocked;
        // A locked item is on sale whatever its level; an unlocked one only until it is fully
        // upgraded.
        if (!unlocked || !item->IsFullyUpgraded()) {
            const int price = unlocked ? static_cast<int>(item->GetNextUpgradeCost()) : item->unlockCost;
            if (price < 0) {
                // A downloaded catalogue's negative price would pay the player.
                engine::Log::error("SpecialPowerUpPanel: " + item->name + " costs " + std::to_string(price) +
                                   "; not sold");
            } else if (data->GetTotalCoins() < price) {
                // Having exactly the price is enough: 500 coins buy an item costing 500 and leave
                // 0. With less, nothing changes and the popup opens.
                ShowBuyMore(false);
            } else if (unlocked) {
                // The new level is counted from GetLevelInCatalogue, not from currentLevel, and
                // has to be set before SaveLevel stores the item.
                item->currentLevel = item->GetLevelInCatalogue() + 1;
                data->adjustTotalCoins(-price);
                manager->specialPowerUpData->SaveLevel(*item);
            } else {
                item->status = SpecialPowerUpSelectionStates::unLocked;
                manager->specialPowerUpData->SaveStatus(*item);
                data->adjustTotalCoins(-price);
            }
        }
    }
    // The redraw runs even if nothing was sold. It comes after the purchase because the cards, the
    // bars and the coin count all read the new state.
    UpdatePanelDetails(activePanel);
    UpdateCurrentLevelBars();
    CoinUpdate();
    UpdateSelectbutton();
}

void SpecialPowerUpPanel::SelectCurrentSP() {
    // Ignored while more than one finger is on the screen.
    if (twoFingers()) return;
    // The characters page has its own select button.
    if (!isGear(activePanel)) return;
    SpecialPowerUps* item = ItemInFront();
    SpecialPowerUpManager* manager = SpecialPowerUpManager::instance.get();
    if (!item || !manager) return;
    if (item->status != SpecialPowerUpSelectionStates::unLocked) {
        // A tap on a locked item only buys it; equipping takes another tap once it is unlocked.
        UpgradeCurrentItem();
    } else {
        const int index = SelectedOf(activePanel);
        if (activePanel == SelectableType::hoverBoard)
            manager->activeHoverBoard(index);
        else if (activePanel == SelectableType::megaHeadStart)
            manager->activeMegaHeadStart(index);
        else
            manager->activeHeadStart(index);
    }
    UpdatePanelDetails(activePanel);
    UpdateSelectbutton();
}

void SpecialPowerUpPanel::SelectCharacter() {
    buttonSound();
    CharacterManager* roster = CharacterManager::instance.get();
    DataManager* data = DataManager::instance.get();
    const auto type = static_cast<CharacterType>(selectedCharacter);
    Character* entry = roster ? roster->GetCharacterData(type) : nullptr;
    if (!entry || !data) {
        engine::Log::error("SpecialPowerUpPanel: no roster entry " + std::to_string(selectedCharacter) +
                           " or save data to select");
        return;
    }
    if (!roster->IsCharacterUnlocked(type)) {
        // Nothing is sold for a character that is not out yet.
        if (entry->comingSoon) return;
        const bool premium = entry->unlockBy == UnlockingMethod::PremiumCurrency;
        // A locked character whose method is neither currency can't be bought here, so the tap
        // ends without a charge or a popup.
        if (!premium && entry->unlockBy != UnlockingMethod::GrindCurrency) return;
        const int amount = roster->GetCharacterUnlockAmount(type);
        // The token balance is the revive count: tokens and revives are one and the same number in
        // the save data.
        if ((premium ? data->GetReviveCount() : data->GetTotalCoins()) < amount) {
            ShowBuyMore(premium);
            return;
        }
        if (premium)
            data->UpdateReviveCount(-amount);
        else
            data->adjustTotalCoins(-amount);
        // The unlock comes before the redraw below, which reads it to drop the lock and turn the
        // price into the Select caption.
        roster->SetCharacterUnlocked(type);
        if (premium)
            TokenUpdate();
        else
            CoinUpdate();
        UpdateCharacterPanelInfo();
        // Buying doesn't select the character; the next tap reaches the code below.
        return;
    }
    // The roster must change first, since the redraw and the read of the current hero below depend
    // on it.
    roster->CurrentSelChar(type);
    FirebaseAnalyticsManager::SendAnalyticsEvent_select_content(
        SelectableTypeName(activePanel), CharacterManager::GetCharacterName(selectedCharacter));
    UpdateCharacterPanelInfo();
    if (NarrativeManager* narrative = NarrativeManager::instance.get()) narrative->InitializeNarrative();
    if (GameManager* game = GameManager::instance.get()) game->UpdateActiveCharacter();
    // The hero is read back from the roster, so the power-up frequency follows the choice the
    // roster actually holds.
    const CharacterType hero = roster->CurrentSelChar();
    if (InfiniteObjectManager* world = InfiniteObjectManager::instance.get())
        world->SetPowerupFrequency(roster->GetLinkedPowerup(hero), roster->GetPowerupFrequency(hero));
}

void SpecialPowerUpPanel::CoinUpdate() {
    // Stopping the old count keeps two of them from writing to the same label. The new one goes on
    // from the number on display, so purchases in quick succession don't make it jump.
    stopRoutine(CoinRoutine);
    startRoutine(CoinRoutine, countBalance(CurrentCoins, false));
}

void SpecialPowerUpPanel::TokenUpdate() {
    stopRoutine(TokenRoutine);
    startRoutine(TokenRoutine, countBalance(CurrentPremiumCoins, true));
}

void SpecialPowerUpPanel::DeleteYelnaCharacterUI() {
    // The size check also makes a repeated call harmless: after the removal the count no longer
    // matches.
    if (charactersUI.size() != HeroineCards) return;
    if (CharactersUI* card = charactersUI.back().get()) {
        // The grid object goes first because its handle is stored in the card.
        if (engine::GameObject* grid = card->gridObject.get()) grid->destroy();
        card->destroy();
    } else {
        engine::Log::warning("SpecialPowerUpPanel: the fifth character card is already gone");
    }
    // The entry is dropped even if its card was already gone. Since it is the last one, the
    // remaining indexes still match their CharacterType.
    charactersUI.pop_back();
}
