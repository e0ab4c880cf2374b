/*
 * Runs the leaderboard screen: it switches between three boards, asks the client for data and
 * draws finished lists as rows. Opening the screen clears the fetched flag and shows the friends
 * board; a global or weekly press while that flag is clear starts the client's fetch routine.
 * UpdateLeaderBoard is the drawing end: it empties the grid of the board it is given and fills it
 * with copies of the row template. The managers reached through an instance handle are looked up
 * per call and may be absent, and the step that needs them is then skipped.
 */
#include "online/LeaderBoardPanel.h"

#include "ads/AgeGate/AgeGateManager.h"
#include "ads/Analytics/VXAnalyticsManager.h"
#include "ads/VXAdmobManager.h"
#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "core/Utils/Globals.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "online/LeaderBoardManager.h"
#include "online/LeaderBoardProfile.h"
#include "ui/GUIManager.h"

namespace {

constexpr const char* kBanner = "Banner_Leaderboard";

void loading(bool show, bool animate) {
    if (GUIManager* gui = GUIManager::instance.get()) gui->ShowLeaderboardLoading(show, animate);
}

// Switches off only the Animation component of the loading panel; whether the panel is shown at
// all is decided by loading().
void stopLoadingAnimation() {
    GUIManager* gui = GUIManager::instance.get();
    engine::GameObject* panel = gui ? gui->loadingPanel.get() : nullptr;
    if (auto* animation = panel ? panel->getComponent<engine::Animation>() : nullptr)
        animation->setEnabled(false);
}

void clickSound() {
    const DataManager* data = DataManager::instance.get();
    if (data && data->getSFXState())
        if (AudioManager* audio = AudioManager::instance.get())
            audio->playSoundEffect(SoundEffects::ButtonPress);
}

// A missing DataManager counts as ads not removed, so the banner is shown in that case.
bool adsRemoved() {
    const DataManager* data = DataManager::instance.get();
    return data && data->getAdRemoval() != 0;
}

// Gives the board's name for the analytics events. Friends leaves the switch and shares the final
// return, so a value outside the enum would also read as "Friends".
const char* eventName(LeaderBoardType type) {
    switch (type) {
    case LeaderBoardType::Daily:
        return "Daily";
    case LeaderBoardType::Weekly:
        return "Weekly";
    case LeaderBoardType::Global:
        return "Global";
    case LeaderBoardType::Friends:
        break;
    }
    return "Friends";
}

} // namespace

void LeaderBoardPanel::awake() {
    // The Button sits on the same object as the tab's sprite, so it is reached through the
    // sprite's handle; a tab lacking either one gets no handler.
    const auto bind = [](const engine::Handle<engine::ui::Sprite>& tab, const char* name, auto handler) {
        engine::ui::Sprite* sprite = tab.get();
        engine::ui::Button* button =
            sprite ? sprite->gameObject().getComponent<engine::ui::Button>() : nullptr;
        if (button) button->setHandler(name, handler);
    };
    bind(friendsTab_Tex, "FacebookLeaderboardTab", [this] { FacebookLeaderboardTab(); });
    bind(globalTab_Tex, "GlobalLeaderboardTab", [this] { GlobalLeaderboardTab(); });
    bind(weeklyTab_Tex, "WeeklyLeaderboardTab", [this] { WeeklyLeaderboardTab(); });
}

bool LeaderBoardPanel::isShown() const {
    return gameObject().activeInHierarchy();
}

void LeaderBoardPanel::onEnable() {
    // With the flag cleared, the next global or weekly press fetches again instead of relying on
    // lists from an earlier opening.
    if (LeaderBoardManager* manager = LeaderBoardManager::instance.get()) manager->GlobalListFetched = false;
    GameManager* game = GameManager::instance.get();
    // A minor's friends board is drawn right here, because UpdateLeaderBoard then makes a single
    // local row and needs no list from the client.
    if (AgeGate::AgeGateManager::IsMinor()) {
        if (game) game->m_userID = "Me";
        UpdateLeaderBoard(LeaderBoardType::Friends);
    } else {
        loading(true, true);
    }
    ShowFacebookLeaderboard();
    if (game) game->SetEnglishFont();
    if (!adsRemoved()) {
        if (game) game->BannerAdPlacement = kBanner;
        VXAdmobManager::Instance().ShowAdMobBanner(kBanner, platform::BannerPosition::Bottom);
    }
}

void LeaderBoardPanel::onDisable() {
    if (!adsRemoved()) VXAdmobManager::Instance().DestroyBannerAd();
    if (LeaderBoardManager* manager = LeaderBoardManager::instance.get()) manager->ResetFetching();
    for (auto* grid : {&friendList_Grid, &globalList_Grid, &weeklyList_Grid}) ClearGrid(grid->get());
    // Ends a fetch routine that TimedBoardTab may have started, so it does not run on for a closed
    // screen.
    stopAllRoutines();
}

void LeaderBoardPanel::FacebookLeaderboardTab() {
    loading(true, true);
    clickSound();
    ShowFacebookLeaderboard();
}

void LeaderBoardPanel::GlobalLeaderboardTab() {
    TimedBoardTab(false);
}

void LeaderBoardPanel::WeeklyLeaderboardTab() {
    TimedBoardTab(true);
}

// Shared press handling for the global and weekly tabs. If the lists are already fetched, the
// loading screen is taken down again and the board is shown with the rows it has. Otherwise the
// tab opens and the fetch starts, and it is UpdateLeaderBoard that later hides the loading screen.
void LeaderBoardPanel::TimedBoardTab(bool weekly) {
    loading(true, false);
    clickSound();
    LeaderBoardManager* manager = LeaderBoardManager::instance.get();
    if (manager && manager->GlobalListFetched) {
        loading(false, true);
        weekly ? ShowWeeklyLeaderboard() : ShowGlobalLeaderboard();
        return;
    }
    weekly ? ShowWeeklyLeaderboard() : ShowGlobalLeaderboard();
    if (manager)
        startRoutine(manager->GetFacebookData());
    else
        engine::Log::info("LeaderBoardPanel: no leaderboard client; nothing fetched");
}

void LeaderBoardPanel::ShowFacebookLeaderboard() {
    const GameManager* game = GameManager::instance.get();
    // The third tab serves the daily or the weekly board: a nonzero DailyLeaderBoard picks
    // "Daily", while zero or no GameManager gives "Weekly".
    if (engine::ui::Label* label = weeklyTab_Label.get())
        label->setText(Globals::GetText(game && game->DailyLeaderBoard != 0 ? "Daily" : "Weekly"));
    loading(false, true);
    ShowTab(Tab::Friends);
    stopLoadingAnimation();
}

void LeaderBoardPanel::ShowGlobalLeaderboard() {
    ShowTab(Tab::Global);
}

void LeaderBoardPanel::ShowWeeklyLeaderboard() {
    ShowTab(Tab::Weekly);
    stopLoadingAnimation();
}

void LeaderBoardPanel::ShowTab(Tab tab) {
    // One entry per tab, pointing at the handles that belong together, so a single loop can turn
    // the chosen tab on and the other two off. A new tab needs an entry here as well as an enum
    // value.
    const struct {
        Tab tab;
        engine::Handle<engine::ui::Sprite>* button;
        engine::Handle<engine::ui::Label>* label;
        engine::Handle<engine::GameObject>* drag;
        engine::Handle<engine::GameObject>* board;
    } tabs[] = {{Tab::Friends, &friendsTab_Tex, &friendsTab_Label, &friendsDrag, &friendsLeaderboard},
                {Tab::Global, &globalTab_Tex, &globalTab_Label, &globalDrag, &globalLeaderboard},
                {Tab::Weekly, &weeklyTab_Tex, &weeklyTab_Label, &weeklyDrag, &weeklyLeaderboard}};
    for (const auto& t : tabs) {
        const bool chosen = t.tab == tab;
        if (engine::ui::Sprite* sprite = t.button->get()) {
            sprite->setSpriteName(chosen ? selectedTabSpriteName : normalTabSpriteName);
            sprite->setFlip(engine::ui::Flip::Nothing);
        }
        if (engine::ui::Label* label = t.label->get())
            label->setColor(chosen ? ActiveLabelColor : InActiveLabelColor);
        if (engine::GameObject* drag = t.drag->get()) drag->setActive(chosen);
        if (engine::GameObject* board = t.board->get()) board->setActive(chosen);
    }
}

void LeaderBoardPanel::ClearGrid(engine::GameObject* grid) {
    if (!grid) return;
    engine::Transform& parent = grid->transform();
    // Taken out at once, so a redraw in the same frame starts from an empty grid.
    while (parent.childCount() > 0) {
        engine::GameObject& row = parent.getChild(0)->gameObject();
        // Detaching lowers childCount, and that is what ends the loop; it does not depend on when
        // destroy() takes effect.
        row.transform().setParent(nullptr);
        row.setActive(false);
        row.destroy();
    }
}

void LeaderBoardPanel::UpdateLeaderBoard(LeaderBoardType type) {
    loading(false, true);
    LeaderBoardManager* manager = LeaderBoardManager::instance.get();
    engine::GameObject* grid = nullptr;
    const std::vector<FBUserData>* list = nullptr;
    switch (type) {
    // Daily and weekly share one grid and one list, so drawing either replaces the other.
    case LeaderBoardType::Daily:
    case LeaderBoardType::Weekly:
        grid = weeklyList_Grid.get();
        if (manager) list = &manager->weeklyUserDataList;
        break;
    case LeaderBoardType::Global:
        grid = globalList_Grid.get();
        if (manager) list = &manager->globalUserDataList;
        break;
    case LeaderBoardType::Friends:
        grid = friendList_Grid.get();
        // This list is static, so the friends board can be drawn even without a manager.
        list = &LeaderBoardManager::FacebookFriendDataList;
        break;
    }
    // Emptied before the checks below: a board without a template or a list ends up blank rather
    // than keeping old rows.
    ClearGrid(grid);
    if (!grid || !profileObject) {
        engine::Log::warning("LeaderBoardPanel: the board has no grid or row template; nothing drawn");
        return;
    }
    // A minor's board holds only the player's own row. Style index 0 gives it the first background
    // colour and, if a sprite is set for it, the first medal.
    if (type == LeaderBoardType::Friends && AgeGate::AgeGateManager::IsMinor()) {
        engine::GameObject& row = engine::instantiate(*profileObject, &grid->transform());
        row.transform().setLocalPosition({0, 0, 0});
        if (auto* profile = row.getComponent<LeaderBoardProfile>()) {
            profile->InitializeProfile();
            profile->SetStyle(0);
        }
        return;
    }
    if (!list) return;
    const GameManager* game = GameManager::instance.get();
    // The loop works on a copy, so its indices and references stay valid even if the client's list
    // changes while rows are being created.
    const std::vector<FBUserData> rows = *list;
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::GameObject& row = engine::instantiate(*profileObject, &grid->transform());
        VXAnalyticsManager::SendEvent_LittleDuravek("Leaderboards", eventName(type), std::to_string(i + 1),
                                                    "", "", "", "", "", "", "", "", "", "", "", "");
        // Rows run downwards from the top: with the default offset of 120, row 0 sits at y 0 and
        // row 3 at y -360.
        row.transform().setLocalPosition({0, -offset * static_cast<float>(i), 0});
        auto* profile = row.getComponent<LeaderBoardProfile>();
        if (!profile) continue;
        // The data goes in before the style, because an entry with rank -1 sets dontShowMedal,
        // which SetStyle reads.
        profile->InitializeProfile(rows[i]);
        profile->SetStyle(static_cast<int>(i));
        if (game && rows[i].id == game->m_userID) profile->EnableHighlightedImage();
    }
}
