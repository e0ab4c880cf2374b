#pragma once
// The main menu's corner buttons in the left-to-right layout: the store and settings buttons change
// sides, and the menu drawer changes places with the leaderboard button. A scene without the
// leaderboard button leaves the drawer where it is (its place is the leaderboard's).
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

class ArabicMenu : public engine::Component {
public:
    engine::Handle<engine::GameObject> Store_GO;
    engine::Handle<engine::GameObject> Settings_GO;
    engine::Handle<engine::GameObject> MenuDrawer_GO;
    engine::Handle<engine::GameObject> LeaderBoard_GO;
    engine::Handle<engine::GameObject> Parent_Left;
    engine::Handle<engine::GameObject> Parent_Right;
    engine::Handle<engine::GameObject> Parent_TopLeft;
    engine::Handle<engine::GameObject> Parent_TopRight;
    // The layout the menu was placed in: "", "English" or "Arabic".
    std::string Prev_LanguageSelected;
    engine::Vector3 Local_Pos;
    engine::Vector3 Global_Pos;

    void start() override;
    void onEnable() override;

    void EnglishSetting();
    // The menu is placed right to left in the scene already.
    void ArabicSetting() {}
};
