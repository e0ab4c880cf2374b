#pragma once
// A mission record. Its completion is kept in the save data by id, not in the record, so it
// survives a new catalogue text and a change of language.
#include <string>

class Mission {
public:
    // The objective kind, such as "Jump_20" or "Pick_12_Mcoin"; the objective rules key on it.
    std::string id;

    void MarkCompleteStatus(bool completed);
    // Any saved text other than "0" reads as completed; none reads as not completed.
    bool IsCompleted() const;
};
