// The store's page switches on the shipped interface: which page each leaves up, the wardrobe flag,
// the wardrobe page's alpha and model, and pages missing from the scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DispatcherFixture.h"
#include "engine/Math.h"
#include "engine/ui/Widget.h"
#include "store/StoreViewCustomCharacter.h"

using namespace dispatchertest;

namespace {

// Each test starts with the store already opened through showGUI and one step run, so a page found
// up or down later is the work of the call under test. The base SetUp goes first because gui
// belongs to the Dispatcher fixture.
struct StorePages : Dispatcher {
    void SetUp() override {
        Dispatcher::SetUp();
        gui->showGUI(GUIState::Store);
        step();
    }
    // Lists which of the three tab pages are up. The wardrobe page is not among them, so an empty
    // result means no tab page is showing, not that the store is bare.
    std::vector<std::string> pagesUp() const {
        std::vector<std::string> out;
        for (const char* page : {"Store/Upgrades", "Store/CoinPacks", "Store/Boosters"})
            if (shown(page)) out.push_back(page);
        return out;
    }
};

TEST_F(StorePages, EachSwitchLeavesItsPageAndTheWardrobeFlagAsAPlayerExpects) {
    GameObject& model = GameObject::create("WardrobeModel");
    model.addComponent<StoreViewCustomCharacter>();
    // Three distinct coordinates show that opening the wardrobe moves the model along x alone:
    // (12, 3, 4) becomes (-335, 3, 4).
    model.transform().setLocalPosition({12, 3, 4});

    gui->ShowStoreCloths();
    EXPECT_TRUE(gui->isinClothStore);
    EXPECT_TRUE(shown("Store/Clothes"));
    EXPECT_FALSE(shown("Store/CoinPacks") || shown("Store/Upgrades") || shown("Store/Boosters"));
    const engine::Vector3 at = model.transform().localPosition();
    EXPECT_EQ(at.x, -335);
    EXPECT_EQ(at.y, 3);
    EXPECT_EQ(at.z, 4);

    const struct {
        const char* name;
        void (*show)(GUIManager&);
        std::vector<std::string> tabPages;
        bool wardrobeAfter;
    } cases[] = {
        {"boosters", [](GUIManager& g) { g.ShowStorePowerUps(); }, {"Store/Boosters"}, false},
        {"upgrades", [](GUIManager& g) { g.ShowStoreUpgrades(); }, {"Store/Upgrades"}, false},
        {"coins", [](GUIManager& g) { g.ShowStoreNaans(); }, {"Store/CoinPacks"}, false},
        // The box page is the store's to show; the wardrobe flag is left as it was.
        {"secret box", [](GUIManager& g) { g.ShowStoreSecretBox(); }, {}, true},
    };
    for (const auto& c : cases) {
        // Going back to the wardrobe before each switch raises the flag again. Without it the
        // secret box case would inherit the false left by the coins case and could not show that
        // its switch keeps the flag.
        gui->ShowStoreCloths();
        ASSERT_TRUE(gui->isinClothStore);
        c.show(*gui);
        EXPECT_EQ(pagesUp(), c.tabPages) << c.name;
        EXPECT_EQ(gui->isinClothStore, c.wardrobeAfter) << c.name;
    }
}

TEST_F(StorePages, TheWardrobePageComesBackFullyOpaqueAndTheStoreToggles) {
    auto* panel = at("Store/Clothes")->getComponent<engine::ui::Panel>();
    ASSERT_NE(panel, nullptr);
    // A nearly clear panel makes the later alpha of 1 the work of ShowStoreClothPanel, not a value
    // it already had.
    panel->setAlpha(0.2f);
    gui->ShowStoreClothPanel();
    EXPECT_EQ(panel->alpha(), 1);
    // Hiding the cloth panel does not switch the page object off, so the page still counts as
    // shown.
    gui->HideStoreClothPanel();
    EXPECT_TRUE(shown("Store/Clothes"));

    gui->ToggleStorePanel(false);
    EXPECT_FALSE(shown("Store"));
    gui->ToggleStorePanel(true);
    EXPECT_TRUE(shown("Store"));
}

TEST_F(StorePages, MissingPagesAreLoggedAndNothingSwitches) {
    // Only the references held by gui are cleared. The flag is raised as well, because a completed
    // switch to the boosters lowers it: still true at the end, it shows that ShowStorePowerUps
    // stopped before changing state.
    gui->storeUpgradesPanel.reset();
    gui->storeClothesPanel.reset();
    gui->isinClothStore = true;
    {
        engine::LogCapture logs;
        gui->ShowStorePowerUps();
        gui->ShowStoreClothPanel();
        EXPECT_TRUE(logs.contains("ShowStorePowerUps: the store's pages are not set")) << logs.text();
        EXPECT_TRUE(logs.contains("ShowStoreClothPanel: the wardrobe page is not set")) << logs.text();
    }
    EXPECT_TRUE(gui->isinClothStore);
}

} // namespace
