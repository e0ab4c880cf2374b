#pragma once
// The character and gear screen: a page of character cards and three gear pages (hover-boards, head
// starts, mega head starts), each with its carousel and a shared select button whose caption and
// icons follow the item in front. Characters are unlocked with coins or tokens through the roster;
// gear is unlocked and levelled with coins through the special power-up catalogue, which saves it.
// The screen keeps only the page shown and the carousels' indices; a saved gear level past a
// shorter catalogue reads as fully upgraded, never as a price past the list's end.
#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/Widget.h"

class CharactersUI;
class Character;
class SpecialPowerUps;

namespace engine {
class GameObject;
namespace ui {
class Button;
class Grid;
class Label;
class Sprite;
} // namespace ui
} // namespace engine

enum class SelectableType : int {
    characters = 0,
    bikes = 1,
    hoverBoard = 2,
    headStart = 3,
    megaHeadStart = 4
};

// "characters", "hoverBoard", ...; the number as text for a value without a name.
std::string SelectableTypeName(SelectableType type);

// One gear item's display, set in the scene.
struct SpecialPowerUpsUI {
    engine::Handle<engine::ui::Label> displayName, description, cost, unlockCost;
    engine::Handle<engine::ui::Sprite> selected, locked;
    // Its children are the level bars.
    engine::Handle<engine::ui::Grid> upgradeGrid;
    engine::Handle<engine::GameObject> unlockButton, upgradeButton, fullyUpgraded, info, lockedGrid;
};

class SpecialPowerUpPanel : public engine::Component {
public:
    static constexpr size_t HeroineCards = 5;
    static constexpr size_t Pages = 5;

    static inline engine::Handle<SpecialPowerUpPanel> instance;

    SelectableType activePanel = SelectableType::characters;
    // One record per catalogue item of the kind, same index.
    std::vector<SpecialPowerUpsUI> hoverBoardsUI, headStartsUI, megaHeadStartsUI;
    // One card per character, by type; set in the scene.
    std::vector<engine::Handle<CharactersUI>> charactersUI;
    engine::Handle<engine::GameObject> dragHoverBoard, dragHeadStart, dragMegaHeadStart, dragCharacters;
    engine::Handle<engine::GameObject> hoverboardPanel, headStartPanel, megaHeadStartPanel, charactersPanel;
    engine::Handle<engine::ui::Button> characterButton;
    // The item in front on each page, written by the carousels.
    int selectedHoverBoard = 0, selectedHeadStart = 0, selectedMegaHeadStart = 0, selectedCharacter = 0;
    engine::Handle<engine::ui::Label> CurrentCoins, CurrentPremiumCoins;
    // By SelectableType: the select button's caption, its disabled look, its coin and token icons.
    std::array<engine::Handle<engine::ui::Label>, Pages> selectButtonTexts;
    std::array<engine::Handle<engine::GameObject>, Pages> lockedButton, coinsOnButton, tokensOnButton;
    std::string DISPLAY_SELECT, DISPLAY_SELECTED;
    // An unlocked gear item's description colour.
    engine::Color textDefault = engine::Color::white();

    void awake() override;
    void start() override { UpdateAllPanelDetails(); }
    void onEnable() override { EnablePanel(activePanel); }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    void UpdateAllPanelDetails();
    // The page buttons.
    void EnableCharactersPanel();
    void EnableHoverboardPanel();
    void EnableHeadStartPanel();
    void EnableMegaHeadStartPanel();

    void EnablePanel(SelectableType kind);
    void UpdatePanelDetails(SelectableType kind);
    void UpdateInfo(SelectableType kind);
    void UpdatePanelInfo(std::vector<SpecialPowerUpsUI>& records, int index);
    void UpdateSelectbutton();
    void UpdateCharacterPanelInfo();
    void UpdateAllCharacterProfiles();
    void UpdateCharacterProfile(CharactersUI& card, const Character& entry);
    void UpdateCharacterProgressBar(CharactersUI& card, Character& entry);
    void UpdateLinkedPowerUpDetails(int card, const Character& entry);
    void UpdateBG();
    void UpdateCurrentLevelBars();
    void UpdateLevelBars(SelectableType kind);
    void UpdateAllLevelBars();

    // Unlocks or levels up the gear item in front.
    void UpgradeCurrentItem();
    // The gear pages' select button.
    void SelectCurrentSP();
    // The characters page's select button.
    void SelectCharacter();
    void CoinUpdate();
    void TokenUpdate();
    void OnTapPowerup();
    void SetDisabled(int card);
    // With exactly five cards, destroys the fifth card's grid object and the card and drops it.
    void DeleteYelnaCharacterUI();
    void ResizeUIButtons() {}

    static std::string GetPowerupLabelId(int powerUp);
    static std::string GetSpriteNameForPowerup(int powerUp);

private:
    std::vector<SpecialPowerUps>* ItemsOf(SelectableType kind) const;
    std::vector<SpecialPowerUpsUI>* RecordsOf(SelectableType kind);
    int SelectedOf(SelectableType kind) const;
    // The active item's index of a gear kind; -1 without a catalogue.
    int ActiveOf(SelectableType kind) const;
    SpecialPowerUps* ItemInFront();
    void ShowBuyMore(bool tokens);
};
