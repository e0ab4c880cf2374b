#pragma once
// The rows of the weekly challenge's two tabs, built from FacebookUserData's tables each time a tab
// is chosen: one copy of the row template per entry, 300 apart, with the entry's pictures put on
// them a frame later.
#include <map>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Template.h"

class WeeklyChallengePlayersList : public engine::Component {
public:
    static inline engine::Handle<WeeklyChallengePlayersList> instance;
    static inline int FriendsListNum = 0;
    // Row position to row, for removing the rows.
    static inline std::map<int, engine::Handle<engine::GameObject>> players_Dic;

    std::shared_ptr<const engine::Template> Achievement;
    std::vector<engine::Handle<engine::GameObject>> Achievements;

    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }
    void ShowPlayersList();
    engine::Routine AssignProfilePics();
};

class WeeklyChallengeWinnersList : public engine::Component {
public:
    static inline engine::Handle<WeeklyChallengeWinnersList> instance;
    static inline int FriendsListNum = 0;
    static inline std::map<int, engine::Handle<engine::GameObject>> winners_Dic;

    std::shared_ptr<const engine::Template> Achievement;
    std::vector<engine::Handle<engine::GameObject>> Achievements;

    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }
    void ShowWinnersList();
    engine::Routine AssignProfilePics();
};
