#pragma once
// A mission record. Its completion is kept in the save data by id, not in the record, so it
// survives a new catalogue text and a change of language; so is the mark that its stars were given.
#include <string>

enum class MissionDifficulty { Easy = 0, Standard = 1, Hard = 2 };

class Mission {
public:
    // The objective kind, such as "Jump_20" or "Pick_12_Mcoin"; the objective rules key on it.
    std::string id;
    std::string missionName;
    std::string completeMissionDescription;
    std::string MissionDes_NonConcatinate;
    // Sprite names.
    std::string iconImage;
    std::string iconBaseImage;
    MissionDifficulty difficulty = MissionDifficulty::Easy;
    int numOfStars = 0;

    // Marking a mission not completed also withdraws its stars' mark, so it can earn them again.
    void MarkCompleteStatus(bool completed);
    // Any saved text other than "0" reads as completed; none reads as not completed.
    bool IsCompleted() const;

    // The mission-set screen has given this mission's stars.
    bool StarsGranted() const;
    void MarkStarsGranted();
};
