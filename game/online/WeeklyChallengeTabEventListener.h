#pragma once
// The weekly-challenge screen: its players and winners tabs. A tab waits frame by frame until the
// reply has been walked and its list's pictures handled, then builds its rows; a failed request
// leaves the tabs without rows until the screen closes. While shown, every label draws in the
// Arabic font, which carries the players' names in any script.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine::ui {
class Button;
class ScrollView;
} // namespace engine::ui

class WeeklyChallengeTabEventListener : public engine::Component {
public:
    static inline engine::Handle<WeeklyChallengeTabEventListener> instance;

    engine::Handle<engine::GameObject> PlayersList, WinnersList;
    engine::Handle<engine::ui::Button> PlayersTab, WinnersTab;
    engine::Handle<engine::ui::ScrollView> ScrollView;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void SetPlayersTab();
    void SetWinnersTab();
    engine::Routine LoadingPlayersTabSelected();
    engine::Routine LoadingWinnersTabSelected();
    static void Destroydata();

private:
    void resetScroll();
    void tabSprites(bool players);
};
