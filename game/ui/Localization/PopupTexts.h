#pragma once
// The message texts that are not in the localisation dictionaries: sixteen pairs of an English and a
// second-language text, set on the main scene from data/UI/PopupTexts.json. Each getter reads the
// saved language on every call; second-language texts go through the Arabic shaper (joined forms in
// display order), two through the vowel-sign fix, and the no-video text as stored.
#include <array>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"

class PopupTexts : public engine::Component {
public:
    static constexpr std::string_view FileName = "UI/PopupTexts.json";

    static inline engine::Handle<PopupTexts> instance;

    std::string Store_Offline_Eng, Store_Offline_Arb;
    std::string NoVideo_Eng, NoVideo_Arb;
    std::string Store_Select_Eng, Store_Select_Arb;
    std::string Store_Selected_Eng, Store_Selected_Arb;
    std::string MissionCompleted_Eng, MissionCompleted_Arb;
    std::string InvalidNumber_Eng, InvalidNumber_Arb;
    std::string Level_Eng, Level_Arb;
    std::string LowScore_Eng, LowScore_Arb;
    std::string MidScore_Eng, MidScore_Arb;
    std::string HighScore_Eng, HighScore_Arb;
    std::string ProcessText_Eng, ProcessText_Arb;
    std::string EnterHere_Eng, EnterHere_Arb;
    std::string ValidNumber_Eng, ValidNumber_Arb;
    std::string LapCompleteText_Eng, LapCompleteText_Arb;
    std::string Finished_Eng, Finished_Arb;
    std::string youhave_Eng, youhave_Arb;

    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    std::string Store_Offline() const;
    std::string NoVideoAvailable() const;
    std::string Store_Select() const;
    std::string Store_Selected() const;
    std::string MissionCompleted() const;
    std::string InvalidNumber() const;
    std::string LevelNum() const;
    std::string LowScore() const;
    std::string MidScore() const;
    std::string HighScore() const;
    std::string ProcessText() const;
    std::string EnterHere() const;
    std::string ValidNumber() const;
    std::string LapCompleteNotificationText() const;
    std::string FinishedText() const;
    std::string YouhaveText() const;

    // The pairs by name ("Store_Offline", ..., "youhave"), in the order above.
    static const std::array<std::string_view, 16>& PairNames();
    // Sets every pair from a JSON object {"Store_Offline": {"Eng": ..., "Arb": ...}, ...}. The text
    // is checked whole: an unknown or missing pair, or a text that is not a string, refuses it and
    // changes nothing; error then says where.
    bool SetTexts(std::string_view json, std::string& error);
    // The shipped texts; when they are missing or refused (logged) the pairs stay as they were.
    void LoadTexts();

private:
    std::string* field(std::string_view pair, bool english);
};
