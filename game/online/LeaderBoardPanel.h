#pragma once
// The leaderboard screen: friends, global, and the daily or weekly board behind three tabs. Rows are
// copies of the row template, redrawn whenever the client completes a board; the global and the
// daily-or-weekly boards are asked for on their tab's first press after the screen opens.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "online/LeaderBoardType.h"

namespace engine {
class Template;
}
namespace engine::ui {
class Label;
class Sprite;
} // namespace engine::ui

class LeaderBoardPanel : public engine::Component {
public:
    engine::Handle<engine::GameObject> friendList_Grid, globalList_Grid, weeklyList_Grid;
    engine::Handle<engine::GameObject> friendsDrag, globalDrag, weeklyDrag;
    engine::Handle<engine::GameObject> friendsLeaderboard, globalLeaderboard, weeklyLeaderboard;
    engine::Handle<engine::ui::Sprite> friendsTab_Tex, globalTab_Tex, weeklyTab_Tex;
    engine::Handle<engine::ui::Label> friendsTab_Label, globalTab_Label, weeklyTab_Label;
    engine::Color ActiveLabelColor = engine::Color::white();
    engine::Color InActiveLabelColor = engine::Color::white();
    std::string selectedTabSpriteName = "GrayButton";
    std::string normalTabSpriteName = "BlueButton";
    std::shared_ptr<const engine::Template> profileObject;
    float offset = 120;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    bool isShown() const;

    void FacebookLeaderboardTab();
    void GlobalLeaderboardTab();
    void WeeklyLeaderboardTab();

    void UpdateLeaderBoard(LeaderBoardType type);

    void ShowFacebookLeaderboard();
    void ShowGlobalLeaderboard();
    void ShowWeeklyLeaderboard();

private:
    enum class Tab { Friends, Global, Weekly };
    void ShowTab(Tab tab);
    void TimedBoardTab(bool weekly);
    static void ClearGrid(engine::GameObject* grid);
};
