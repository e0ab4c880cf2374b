#pragma once
// The result screen's component. Each showing closes a boss fight left open, shows the selected
// character's display hero, may show the result interstitial (not when the screen is shown again from
// a detour), wires the buttons, offers the coin-doubling video while one may be watched and builds the
// friends board; the Facebook subscriptions, the rows and the banner live only while it is shown.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "online/FBUserData.h"
#include "services/EventList.h"

class GUIClickEventReceiver;
class PlayerDummy;

namespace engine {
class GameObject;
class Texture2D;
} // namespace engine

namespace engine::ui {
class Label;
}

class EndGamePanel : public engine::Component {
public:
    using FriendEntry = FBUserData;
    // The leaderboard layer's friends board.
    static std::vector<FriendEntry>& FriendList();

    static inline engine::Handle<EndGamePanel> instance;
    // Coin-doubling videos already granted on this result screen.
    static inline int FreeCoinCount = 0;

    // Set in the scene.
    std::vector<engine::Handle<PlayerDummy>> playerDummies;
    engine::Handle<GUIClickEventReceiver> Restart, Home, Store, FacebookShare, DoubleCoin, InviteFriends_btn,
        FBLogin_Btn, Coins_btn, Revive_btn, ScoreBooster;
    engine::Handle<engine::GameObject> MissionsTab, ShareTab, leaderBoardDrag;
    // The coin and token balances, counted by the screen manager.
    engine::Handle<engine::ui::Label> CurrentCoins;
    engine::Handle<engine::ui::Label> CurrentPremiumCoins;
    // The Facebook-login reward amounts.
    engine::Handle<engine::ui::Label> Revive_btn_CurrentPremiumCoins, ScoreBooster_freeTokensLabel;
    engine::Handle<engine::ui::Label> freeTokensLabel, CoinsCurrentCoins, NativeShare_Label, Player_HighScore;
    // The two alternative views: the player's own data, or the friends board.
    engine::Handle<engine::GameObject> _PlayerDataObject, LeaderboardObject;
    engine::Color inActiveLabelColor = engine::Color::white();
    engine::Color activeLabelColor = engine::Color(1, 0.85f, 0.2f, 1);
    engine::Handle<engine::GameObject> loadingObject;
    engine::Handle<engine::GameObject> leaderboardGrid;
    // One friend row: 0 name label, 1 score label, 2 rank label, 3 picture, 4 highlight sprite.
    std::shared_ptr<const engine::Template> Friends_gameObject;
    int NumberofFriendsShown = 10;

    void awake() override { instance = this; }
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void OnLoginSuccess();
    void OnLogout();
    void OnLeaderBoardDataFetched();
    void ShowPlayerData(bool show);
    void LeaderboardGridObjects();
    void LeaderboardGridObjectsDummy();
    // Restart the screen manager's balance count on CurrentCoins / CurrentPremiumCoins.
    void CoinUpdate();
    void TokenUpdate();
    void EndPanelLabel_English();
    void EndPanelLabel_Hindi();

    // Kept for their callers; they change nothing.
    engine::GameObject* EnableCharacter() { return nullptr; }
    void DisableAllCharacter() {}
    void EnableDisableShareFeature() {}
    void OnGreedyClick() {}

    // The coin-doubling video's cap per result screen: "Free2XCount", else 1.
    static int FreeCoinCap();

private:
    engine::Routine CheckDoubleCoinButton();
    engine::Routine InitLeaderboard();
    void showHeroOfSelectedCharacter();
    void showFacebookButtons();
    engine::GameObject* addRow(const FriendEntry& entry, int rank, float y, bool player);
    void unsubscribe();

    EventList<>::Token logoutToken_ = 0;
    std::uint64_t loginToken_ = 0;
};
