/*
 * Runs the result screen. Enabling it closes a boss fight still open, may show an interstitial,
 * sets up the buttons and starts two routines, one for the double-coin button and one for the
 * friends board. Login and logout callbacks update the screen while it is open, and disabling it
 * removes those callbacks, the board's rows and the banner. The order inside onEnable matters: the
 * previous GUI state is tested before it is overwritten, and the age check comes last so that its
 * hiding wins.
 */
#include "ui/Panel/EndGamePanel.h"

#include <charconv>

#include "ads/AgeGate/AgeGateManager.h"
#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/VXAdSupportManager.h"
#include "ads/VXAdmobManager.h"
#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "core/Narrative/PlayerDummy.h"
#include "core/Utils/Globals.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "online/FacebookSDKManager.h"
#include "online/LeaderBoardManager.h"
#include "runner/Characters/CharacterManager.h"
#include "services/PluginsManager.h"
#include "store/FacebookRewardGrant.h"
#include "store/Pricing/PricingPlugin.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "ui/Panel/TopLeftPanel.h"

namespace {

constexpr const char* BannerPlacement = "Banner_Result";

bool online() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// Without save data the answer is no, so ads are still shown.
bool adsRemoved() {
    const DataManager* data = DataManager::instance.get();
    return data && data->getAdRemoval() != 0;
}

// A missing manager counts as not logged in, which sends the leaderboard to the player's own data.
bool validLogin() {
    const FacebookSDKManager* facebook = FacebookSDKManager::instance.get();
    return facebook && facebook->IsSessionValid();
}

std::string playerId() {
    const GameManager* game = GameManager::instance.get();
    return game ? game->m_userID : std::string();
}

// Acts on the button's whole game object. An empty handle is ignored, here and in the helpers
// below, so a scene may leave a slot unbound.
void setShown(const engine::Handle<GUIClickEventReceiver>& button, bool shown) {
    if (GUIClickEventReceiver* b = button.get()) b->gameObject().setActive(shown);
}

void setShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->setActive(shown);
}

void setText(const engine::Handle<engine::ui::Label>& label, const std::string& text) {
    if (engine::ui::Label* l = label.get()) l->setText(text);
}

void setClickType(const engine::Handle<GUIClickEventReceiver>& button, ClickType type) {
    if (GUIClickEventReceiver* b = button.get()) b->clickType = type;
}

// Follows the first child at each level: 0 is the button itself, 1 its first child, 2 that child's
// first child. Returns null when the chain ends early or the object reached has no sprite.
engine::ui::Sprite* spriteBelow(const engine::Handle<GUIClickEventReceiver>& button, int levels) {
    engine::Transform* t = button ? &button->gameObject().transform() : nullptr;
    for (int i = 0; t && i < levels; ++i) t = t->children().empty() ? nullptr : t->children().front();
    return t ? t->gameObject().getComponent<engine::ui::Sprite>() : nullptr;
}

void setLabelSprite(engine::ui::Sprite* sprite, const char* name, int width, int height) {
    if (!sprite) return;
    sprite->setSpriteName(name);
    sprite->setSize(width, height);
}

// Finds a part of a row by child position, so the template's order is fixed: 0 name, 1 score, 2
// rank, 3 picture, 4 highlight. A missing child or a different component gives null, and callers
// skip that part.
template <class W> W* rowPart(engine::GameObject& row, size_t index) {
    const auto& children = row.transform().children();
    return index < children.size() ? children[index]->gameObject().getComponent<W>() : nullptr;
}

} // namespace

// This is the manager's own list and not a copy, so the score that onEnable raises changes there
// too.
std::vector<EndGamePanel::FriendEntry>& EndGamePanel::FriendList() {
    return LeaderBoardManager::FacebookFriendDataList;
}

// The limit that FreeCoinCount is compared with before the double-coin button is offered. "3"
// gives 3, a missing or empty value gives 1, and "0" gives 0, which keeps the button hidden while
// the count is not negative.
int EndGamePanel::FreeCoinCap() {
    const std::optional<std::string> value = PluginsManager::GetVariableValue("Free2XCount");
    if (!value || value->empty()) return 1;
    int cap = 0;
    const char* end = value->data() + value->size();
    const auto [at, error] = std::from_chars(value->data(), end, cap);
    // Parsing must also consume the whole text: "3x" stops at the x and falls back to 1, as does a
    // number too large for int.
    if (error != std::errc() || at != end) {
        engine::Log::warning("EndGamePanel: Free2XCount \"" + *value + "\" is no whole number; the cap is 1");
        return 1;
    }
    return cap;
}

void EndGamePanel::onEnable() {
    GameManager* game = GameManager::instance.get();
    DataManager* data = DataManager::instance.get();
    GUIManager* gui = GUIManager::instance.get();
    // A boss fight still active when the results open is reported as failed. Clearing the flag
    // keeps the next enable from reporting it again.
    if (game && game->isBossFightActive) {
        game->isBossFightActive = false;
        if (TopLeftPanel* topLeft = TopLeftPanel::instance.get()) topLeft->EnableBossfightExclusions(true);
        FirebaseAnalyticsManager::SendAnalyticsEvent_Boss_Fight_End(
            FirebaseAnalyticsManager::A_BossFightStatus::Failed);
    }
    // A return from a screen opened from here is the same run: its event went out already.
    if (!GUIManager::bStoreFromEndGameScreen) FirebaseAnalyticsManager::SendAnalyticsEvent_Run_Complete();
    showHeroOfSelectedCharacter();
    // Compares with the state before this panel claims it further down, so the interstitial
    // belongs to an arrival from another state. It is also left out when the GUI's callback object
    // is this panel.
    if (gui && gui->guiState != GUIState::EndGame && !adsRemoved() &&
        gui->CallBack_Object.get() != &gameObject()) {
        // Availability decides only whether the watch event is sent; the show call below is made
        // either way.
        if (VXAdSupportManager::IsInterstitialAvailable(VXAdSupportManager::RESULT_SCREEN))
            FirebaseAnalyticsManager::SendAnalyticsEvent_Watch_Ad("Interstitial",
                                                                  VXAdSupportManager::RESULT_SCREEN);
        VXAdSupportManager::ShowInterstitialAd(VXAdSupportManager::RESULT_SCREEN);
    }
    const std::shared_ptr<PricingItem> reward =
        PricingPlugin::Instance()->GetItem(std::string_view(FacebookRewardGrant::ItemName));
    setShown(loadingObject, false);
    // Without the pricing item both labels keep the text they already have.
    if (reward) {
        setText(Revive_btn_CurrentPremiumCoins,
                "x" + std::to_string(reward->GetPrice_Int(Globals::CurrencyPricingTool::Gems)));
        setText(ScoreBooster_freeTokensLabel, "x" + reward->Extra_1());
    }
    // Must stay below the interstitial test, which would otherwise always find EndGame here.
    if (gui) gui->guiState = GUIState::EndGame;

    setClickType(Restart, ClickType::Restart);
    setClickType(Home, ClickType::MainMenu);
    setClickType(Store, ClickType::StoreFromEndGameScreen);
    setClickType(FacebookShare, ClickType::facebook);
    setClickType(DoubleCoin, ClickType::DoubleCoinEndGame);
    setClickType(InviteFriends_btn, ClickType::FacebookLogin);
    if (auto* own = gameObject().getComponent<GUIClickEventReceiver>()) own->clickType = ClickType::MainMenu;

    // Puts the score multiplier back to 1 now that the run is over.
    if (data) data->scoreMult = 1;
    if (AudioManager* audio = AudioManager::instance.get()) audio->ResetTriggerZone();

    // If the player's own entry is below this run's score, it takes the high score and not the
    // run's: an entry of 800 after a run of 1200 with a best of 1500 becomes 1500.
    if (data) {
        const std::string me = playerId();
        for (FriendEntry& entry : FriendList())
            if (entry.id == me && entry.score < data->getScore(false)) entry.score = data->getHighScore();
    }
    startRoutine("CheckDoubleCoinButton", CheckDoubleCoinButton());
    startRoutine("InitLeaderboard", InitLeaderboard());
    showFacebookButtons();

    // Drops earlier subscriptions first, so repeated enabling leaves one callback per event.
    unsubscribe();
    // The callbacks hold a handle and not a bare this, so a call after the panel is gone finds
    // null and does nothing.
    engine::Handle<EndGamePanel> self = this;
    loginToken_ = FacebookSDKManager::OnLoginSucceded.Add([self](const FacebookSDKManager::FacebookResult*) {
        if (EndGamePanel* panel = self.get()) panel->OnLoginSuccess();
    });
    logoutToken_ = FacebookSDKManager::OnLogout.Add([self] {
        if (EndGamePanel* panel = self.get()) panel->OnLogout();
    });

    if (!adsRemoved()) {
        if (game) game->BannerAdPlacement = BannerPlacement;
        VXAdmobManager::Instance().ShowAdMobBanner(BannerPlacement, platform::BannerPosition::Top);
    }
    // Runs after showFacebookButtons, which may just have shown one of these buttons.
    if (AgeGate::AgeGateManager::IsMinor()) {
        setShown(FacebookShare, false);
        setShown(FBLogin_Btn, false);
        setShown(InviteFriends_btn, false);
    }
}

void EndGamePanel::onDisable() {
    unsubscribe();
    // The rows are clones made for this showing; left in place, the next showing would add its own
    // on top of them.
    if (engine::GameObject* grid = leaderboardGrid.get())
        for (engine::Transform* row : grid->transform().children()) row->gameObject().destroy();
    // The same ad-removal test as in onEnable, so the banner is taken down under the condition
    // that put it up.
    if (VXAdmobManager* banners = VXAdmobManager::Existing(); banners && !adsRemoved())
        banners->DestroyBannerAd();
}

// Repeats the unsubscribe in case the panel is destroyed while still subscribed. The shared
// instance is cleared only if it is still this panel, so a newer one keeps its place.
void EndGamePanel::onDestroy() {
    unsubscribe();
    if (instance == this) instance.reset();
}

// A zero token means no subscription. Resetting both to zero makes a repeated call do nothing.
void EndGamePanel::unsubscribe() {
    if (loginToken_) FacebookSDKManager::OnLoginSucceded.Remove(loginToken_);
    if (logoutToken_) FacebookSDKManager::OnLogout.Remove(logoutToken_);
    loginToken_ = logoutToken_ = 0;
}

// Hides all dummies before showing those of the selected type, so the result does not depend on
// list order. Without a roster the type is NONE, and only a dummy marked so would appear.
void EndGamePanel::showHeroOfSelectedCharacter() {
    CharacterManager* roster = CharacterManager::instance.get();
    const CharacterType selected = roster ? roster->CurrentSelChar() : CharacterType::NONE;
    for (const engine::Handle<PlayerDummy>& dummy : playerDummies)
        if (PlayerDummy* d = dummy.get()) d->gameObject().setActive(false);
    for (const engine::Handle<PlayerDummy>& dummy : playerDummies)
        if (PlayerDummy* d = dummy.get(); d && d->characterType == selected) d->gameObject().setActive(true);
}

// At most one of the two buttons is shown: login once the reward is claimed, invite before that.
// The chosen one appears only when offline or without a valid login, so an online, logged-in
// player sees neither.
void EndGamePanel::showFacebookButtons() {
    const bool claimed = FacebookRewardGrant::IsClaimed();
    const engine::Handle<GUIClickEventReceiver>& candidate = claimed ? FBLogin_Btn : InviteFriends_btn;
    setShown(claimed ? InviteFriends_btn : FBLogin_Btn, false);
    setShown(candidate, !online() || !validLogin());
}

engine::Routine EndGamePanel::CheckDoubleCoinButton() {
    // The decision falls one frame after enabling; until then the button keeps its earlier
    // visibility.
    co_await engine::nextFrame();
    const bool video = VXAdSupportManager::IsVideoAvailable(VXAdSupportManager::COIN_MULTIPLIER);
    const DataManager* data = DataManager::instance.get();
    const GameManager* game = GameManager::instance.get();
    // Every condition must hold, including coins earned in the run and multiplier uses left. With
    // a cap of 1 and a FreeCoinCount of 1, the test 1 < 1 fails and the button is hidden.
    const bool offered = online() && video && data && data->levelCoins != 0 &&
                         FreeCoinCount < FreeCoinCap() && game && game->Coin_multiplier_count() > 0;
    // Set either way: a button hidden on one result screen is offered again on a later one.
    setShown(DoubleCoin, offered);
}

// Ends in one of three ways: no login shows the player's own data, a login with friends builds the
// board, and a login with an empty list opens the Facebook popup.
engine::Routine EndGamePanel::InitLeaderboard() {
    setShown(loadingObject, validLogin());
    // A fixed wait of five seconds, not tied to the data's arrival. The login is tested again
    // afterwards because it may have changed meanwhile.
    co_await engine::waitSeconds(5);
    setShown(loadingObject, false);
    if (!validLogin()) {
        ShowPlayerData(true);
        setShown(leaderboardGrid, false);
    } else if (!FriendList().empty()) {
        LeaderboardGridObjects();
    } else if (GUIManager* gui = GUIManager::instance.get()) {
        gui->ShowFacebookPopUp();
    }
}

void EndGamePanel::OnLoginSuccess() {
    setShown(InviteFriends_btn, false);
    setShown(FBLogin_Btn, false);
    setShown(loadingObject, true);
    // Without this stop the earlier wait would go on: after a login at second 4 it would end one
    // second later, while the new routine gives the list a full five.
    stopRoutine("InitLeaderboard");
    startRoutine("InitLeaderboard", InitLeaderboard());
}

void EndGamePanel::OnLogout() {
    setShown(InviteFriends_btn, true);
}

void EndGamePanel::OnLeaderBoardDataFetched() {
    LeaderboardGridObjects();
}

// The two objects take opposite states, so the player's own data and the board are not shown
// together.
void EndGamePanel::ShowPlayerData(bool show) {
    setShown(_PlayerDataObject, show);
    setShown(LeaderboardObject, !show);
}

// Clones the row template under the grid and fills its parts. Null means the grid or the template
// is missing; a row that merely lacks a part is still returned.
engine::GameObject* EndGamePanel::addRow(const FriendEntry& entry, int rank, float y, bool player) {
    engine::GameObject* grid = leaderboardGrid.get();
    if (!grid || !Friends_gameObject) {
        engine::Log::error("EndGamePanel: no leaderboard grid or row template for the friends board");
        return nullptr;
    }
    engine::GameObject& row = engine::instantiate(*Friends_gameObject, &grid->transform());
    // The clone takes the panel's own scale, not the template's.
    row.transform().setLocalScale(transform().localScale());
    row.transform().setLocalPosition({0, y, 0});
    engine::ui::Label* name = rowPart<engine::ui::Label>(row, 0);
    engine::ui::Label* score = rowPart<engine::ui::Label>(row, 1);
    if (name) name->setText(entry.name);
    if (score) score->setText(std::to_string(entry.score));
    if (auto* rankLabel = rowPart<engine::ui::Label>(row, 2)) rankLabel->setText(std::to_string(rank));
    if (auto* picture = rowPart<engine::ui::Texture>(row, 3))
        picture->setMainTexture(entry.profile_pic ? entry.profile_pic->name() : std::string());
    if (auto* highlight = rowPart<engine::ui::Sprite>(row, 4)) highlight->setEnabled(player);
    return &row;
}

// Fills the first NumberofFriendsShown places, 120 units apart. A player ranked lower gets one
// extra row directly beneath with the true rank: with 5 shown and the player at index 8, that row
// sits at y -600 and reads 9.
void EndGamePanel::LeaderboardGridObjects() {
    if (GUIManager* gui = GUIManager::instance.get()) gui->ShowLeaderboardLoading(false, false);
    const std::string me = playerId();
    const std::vector<FriendEntry>& friends = FriendList();
    int playerBelow = -1;
    for (size_t i = 0; i < friends.size(); ++i) {
        const int index = static_cast<int>(i);
        const bool player = friends[i].id == me;
        if (index < NumberofFriendsShown) {
            engine::GameObject* row =
                addRow(friends[i], index + 1, -120.0f * static_cast<float>(index), player);
            // A missing grid or template would fail for each further row too, so stopping here
            // logs the error once.
            if (!row) break;
            const engine::Color colour = player ? activeLabelColor : inActiveLabelColor;
            // Parts 0 and 1 are the name and the score; the rank label keeps its own colour.
            for (size_t part : {size_t{0}, size_t{1}})
                if (auto* label = rowPart<engine::ui::Label>(*row, part)) label->setColor(colour);
        } else if (player) {
            engine::Log::info("User is not in the list");
            playerBelow = index;
        }
    }
    if (playerBelow >= 0)
        addRow(friends[static_cast<size_t>(playerBelow)], playerBelow + 1,
               -120.0f * static_cast<float>(NumberofFriendsShown), true);
    ShowPlayerData(false);
    // The layout is switched on once the rows exist. The grid itself may have been hidden by
    // InitLeaderboard while nobody was logged in, so it is activated again.
    if (engine::GameObject* grid = leaderboardGrid.get()) {
        if (auto* layout = grid->getComponent<engine::ui::Grid>()) layout->setEnabled(true);
        grid->setActive(true);
    }
}

// Adds two placeholder rows, ranked 1 and 2, at y 0 and -100, neither highlighted as the player's.
// The friend list is not touched.
void EndGamePanel::LeaderboardGridObjectsDummy() {
    if (GUIManager* gui = GUIManager::instance.get()) gui->ShowLeaderboardLoading(false, true);
    engine::GameObject* grid = leaderboardGrid.get();
    FriendEntry dummy;
    dummy.name = "Dummy Name";
    dummy.score = 1000;
    for (int i = 0; i < 2; ++i) {
        addRow(dummy, i + 1, -100.0f * static_cast<float>(i), false);
        if (auto* layout = grid ? grid->getComponent<engine::ui::Grid>() : nullptr) layout->setEnabled(true);
    }
}

// Forwards to the GUI manager and does nothing without one; TokenUpdate works the same way.
void EndGamePanel::CoinUpdate() {
    if (GUIManager* gui = GUIManager::instance.get()) gui->CoinUpdate();
}

void EndGamePanel::TokenUpdate() {
    if (GUIManager* gui = GUIManager::instance.get()) gui->TokenUpdate();
}

// Home's label sprite lies two levels below its button and Store's one level below, so a change to
// either button's hierarchy must be matched here and in the Hindi version.
void EndGamePanel::EndPanelLabel_English() {
    setLabelSprite(spriteBelow(Home, 2), "label_Home", 105, 38);
    setLabelSprite(spriteBelow(Store, 1), "label_Shop", 91, 45);
}

void EndGamePanel::EndPanelLabel_Hindi() {
    // The size is set along with the name because it can differ by language: Home is 110 by 40
    // here and 105 by 38 in English, while Store is 91 by 45 in both.
    setLabelSprite(spriteBelow(Home, 2), "label_Home 1", 110, 40);
    setLabelSprite(spriteBelow(Store, 1), "label_Shop 1", 91, 45);
}
