/*
 * Runs the two tabs of the screen. Choosing one destroys the rows of both lists and starts a
 * routine that polls SocialManager's flags each frame, then swaps the lists and has the chosen one
 * build its rows. The request itself is not made here, so a tab may be chosen before the reply has
 * come. Enabling the component redirects the shared reference fonts and opens the players tab;
 * disabling it removes the rows and sets the fonts for the current language.
 */
#include "online/WeeklyChallengeTabEventListener.h"

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "online/FacebookUserData.h"
#include "online/SocialManager.h"
#include "online/WeeklyChallengeLists.h"
#include "ui/Localization/LanguageSelectionType.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"

namespace {

void showTree(const engine::Handle<engine::GameObject>& object, bool show) {
    engine::GameObject* o = object.get();
    InfiniteRunnerStarterPackUtility::ActiveRecursively(o ? &o->transform() : nullptr, show);
}

// If either font is missing, the reference keeps the replacement it has.
void point(const std::shared_ptr<engine::ui::Font>& reference,
           const std::shared_ptr<engine::ui::Font>& font) {
    if (reference && font) reference->setReplacement(font);
}

// A row may already be gone, for instance with its scene; its handle then gives null and only the
// map entry is removed. A second call finds an empty map and does nothing.
void destroyAll(std::map<int, engine::Handle<engine::GameObject>>& rows) {
    for (auto& [position, row] : rows)
        if (engine::GameObject* o = row.get()) o->destroy();
    rows.clear();
}

} // namespace

void WeeklyChallengeTabEventListener::awake() {
    instance = this;
    if (engine::ui::Button* tab = PlayersTab.get())
        tab->setHandler("SetPlayersTab", [this] { SetPlayersTab(); });
    if (engine::ui::Button* tab = WinnersTab.get())
        tab->setHandler("SetWinnersTab", [this] { SetWinnersTab(); });
}

void WeeklyChallengeTabEventListener::onDestroy() {
    // Only this listener's own registration is dropped, since a newer listener may have taken its
    // place.
    if (instance == this) instance.reset();
    // The tabs' handlers call this listener.
    for (const auto* tab : {&PlayersTab, &WinnersTab})
        if (engine::ui::Button* button = tab->get()) button->clearHandler();
}

void WeeklyChallengeTabEventListener::onEnable() {
    if (GameManager* game = GameManager::instance.get())
        for (const auto* reference : {&game->referenceFont_GearedSlab, &game->referenceFont_KirvyBold,
                                      &game->referenceFont_KirvyLight})
            point(*reference, game->arabicFont);
    resetScroll();
    SetPlayersTab();
    // Marks the tab at once; the routine does it again only when the list is ready, which can be
    // many frames later.
    tabSprites(true);
}

void WeeklyChallengeTabEventListener::onDisable() {
    Destroydata();
    resetScroll();
    GameManager* game = GameManager::instance.get();
    if (!game) return;
    const DataManager* data = DataManager::instance.get();
    // Arabic keeps the Arabic font after the screen closes. Other languages, and a missing
    // DataManager, get each reference's own font back below.
    if (data && data->getLanguage() == static_cast<int>(LanguageSelectionType::Arabic)) {
        for (const auto* reference : {&game->referenceFont_GearedSlab, &game->referenceFont_KirvyBold,
                                      &game->referenceFont_KirvyLight})
            point(*reference, game->arabicFont);
        return;
    }
    point(game->referenceFont_GearedSlab, game->font_GearedSlab);
    point(game->referenceFont_KirvyBold, game->font_KirvyBold);
    point(game->referenceFont_KirvyLight, game->font_KirvyLight);
}

void WeeklyChallengeTabEventListener::resetScroll() {
    if (engine::ui::ScrollView* scroll = ScrollView.get()) scroll->resetPosition();
}

// One flag sets both sprites, so the two tabs are never both drawn as selected.
void WeeklyChallengeTabEventListener::tabSprites(bool players) {
    if (engine::ui::Button* tab = PlayersTab.get())
        if (auto* sprite = tab->gameObject().getComponent<engine::ui::Sprite>())
            sprite->setSpriteName(players ? "tab_selected" : "tab_unselected");
    if (engine::ui::Button* tab = WinnersTab.get())
        if (auto* sprite = tab->gameObject().getComponent<engine::ui::Sprite>())
            sprite->setSpriteName(players ? "tab_unselected" : "tab_selected");
}

// Clears both lists whichever tab is chosen. The maps are static, so this works without reaching
// the list components.
void WeeklyChallengeTabEventListener::Destroydata() {
    destroyAll(WeeklyChallengePlayersList::players_Dic);
    destroyAll(WeeklyChallengeWinnersList::winners_Dic);
}

// The old rows go before the wait begins, so none of them stay on screen while the new list is not
// ready.
void WeeklyChallengeTabEventListener::SetPlayersTab() {
    Destroydata();
    resetScroll();
    startRoutine(LoadingPlayersTabSelected());
    resetScroll();
}

void WeeklyChallengeTabEventListener::SetWinnersTab() {
    Destroydata();
    resetScroll();
    startRoutine(LoadingWinnersTabSelected());
    resetScroll();
}

engine::Routine WeeklyChallengeTabEventListener::LoadingPlayersTabSelected() {
    while (true) {
        // Looked up anew on each pass, because the manager may appear or be destroyed while the
        // tab waits.
        SocialManager* social = SocialManager::instance.get();
        // Both flags are needed: one says the tables are filled, the other that the pictures can
        // be read.
        if (social && social->PlayerPicsLoaded_WC && social->isWeeklyChallengeParsingDone) {
            resetScroll();
            showTree(PlayersList, true);
            showTree(WinnersList, false);
            resetScroll();
            tabSprites(true);
            if (engine::GameObject* list = PlayersList.get())
                if (auto* rows = list->getComponent<WeeklyChallengePlayersList>()) rows->ShowPlayersList();
            co_return;
        }
        // A list without entries has no download to raise its flag, so it is raised here. With
        // zero players, this pass sets it and the next one, a frame later, shows the list without
        // rows.
        if (social && social->isWeeklyChallengeParsingDone && FacebookUserData::playersCount_WC == 0)
            social->PlayerPicsLoaded_WC = true;
        co_await engine::nextFrame();
    }
}

// Works like LoadingPlayersTabSelected on the winners' own flag and count, so this tab can open
// while players' pictures are still arriving.
engine::Routine WeeklyChallengeTabEventListener::LoadingWinnersTabSelected() {
    while (true) {
        SocialManager* social = SocialManager::instance.get();
        if (social && social->WinnerPicsLoaded_WC && social->isWeeklyChallengeParsingDone) {
            resetScroll();
            showTree(WinnersList, true);
            showTree(PlayersList, false);
            resetScroll();
            tabSprites(false);
            if (engine::GameObject* list = WinnersList.get())
                if (auto* rows = list->getComponent<WeeklyChallengeWinnersList>()) rows->ShowWinnersList();
            co_return;
        }
        // A reply may list players but no winners; this lets the winners tab open empty instead of
        // waiting on.
        if (social && social->isWeeklyChallengeParsingDone && FacebookUserData::WinnersCount_WC == 0)
            social->WinnerPicsLoaded_WC = true;
        co_await engine::nextFrame();
    }
}
