#pragma once
// A mission record. Its completion and start are kept in the save data by id, not in the record, so
// they survive a new catalogue text and a change of language; so is the mark that its stars were given.
// Every field is public because the mission manager writes whole records as JSON.
#include <optional>
#include <string>
#include <string_view>

enum class MissionDifficulty { Easy = 0, Standard = 1, Hard = 2, None = 3 };

class Mission {
public:
    // The objective kind, such as "Jump_20" or "Pick_12_Mcoin"; the objective rules key on it.
    std::string id;
    std::string missionName;
    int missionGoal = -1;
    std::string missionDescription;
    // The plain description, kept for notifications.
    std::string MissionDes_NonConcatinate;
    int numOfStars = 0;
    // Also the active slot the mission can occupy; None belongs to no slot.
    MissionDifficulty difficulty = MissionDifficulty::None;
    // One '#' marks where the remaining amount goes.
    std::string missionConcatDes;
    // What screens show: the description and the filled template.
    std::string completeMissionDescription;
    // The mission set, 1 the first.
    int missionType = 0;
    // Stored only: skips are priced by the set count.
    int skipCost = 0;
    // Sprite names.
    std::string iconBaseImage;
    std::string iconImage;
    // The last progress the objective test recorded.
    int CurrentProgress = 0;

    // 1 when completed, else the recorded progress over the goal; 0 while the goal is 0.
    float Progress() const;

    void SetId(std::string value) { id = std::move(value); }
    const std::string& GetId() const { return id; }
    void SetName(std::string value) { missionName = std::move(value); }
    const std::string& GetName() const { return missionName; }
    void SetMissionType(int value) { missionType = value; }
    int GetMissionType() const { return missionType; }
    void SetMissionSkipCost(int value) { skipCost = value; }
    int GetMissionSkipCost() const { return skipCost; }
    void SetIconBaseImage(std::string value) { iconBaseImage = std::move(value); }
    const std::string& GetIconBaseImage() const { return iconBaseImage; }
    void SetIconImage(std::string value) { iconImage = std::move(value); }
    const std::string& GetIconImage() const { return iconImage; }
    void SetMissionConcatDescription(std::string value) { missionConcatDes = std::move(value); }
    const std::string& GetMissionConcatDescription() const { return missionConcatDes; }
    int GetMissionGoal() const { return missionGoal; }
    int GetNumberOfStars() const { return numOfStars; }
    MissionDifficulty GetDifficulty() const { return difficulty; }

    // A text that is no 32-bit whole number leaves the field as it was, logged.
    void SetNumOfStars(std::string_view text);
    void SetMissionGoal(std::string_view text);
    void SetMissionDescription(const std::string& text);
    const std::string& GetMissioneDescription() const { return completeMissionDescription; }
    const std::string& GetMissionNotification() const { return MissionDes_NonConcatinate; }
    // "easy", "standard" or "hard" in any case; any other text is logged and changes nothing.
    void SetDifficulty(std::string_view text);

    // Marking a mission not completed also withdraws its stars' mark, so it can earn them again.
    void MarkCompleteStatus(bool completed);
    // Any saved text other than "0" reads as completed; none reads as not completed.
    bool IsCompleted() const;
    void SetMissionStart(bool started);
    bool GetMissionStatus() const;

    // The mission-set screen has given this mission's stars.
    bool StarsGranted() const;
    void MarkStarsGranted();

    // Rebuilds the shown description with the amount still to do; a template without exactly one
    // '#' leaves it as it was. A negative amount or a completed mission shows 0; an amount of 0 or
    // less completes the mission through the mission manager.
    void UpdateConcatDes(int remaining);
    // The plural standing before the word "to" made singular ("jumps to go" -> "jump to go"); only
    // a trailing "s" goes.
    static std::string PluralToSingular(std::string_view text);

    // The text as a 32-bit whole number, blanks around it allowed.
    static std::optional<int> ReadWholeNumber(std::string_view text);
};
