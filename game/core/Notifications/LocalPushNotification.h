#pragma once
// The game's local notifications by id (the menu's one-letter reminder, the daily challenge's next
// day, the mystery box), and the reminder delays the remote configuration can tune.
#include <cstdint>
#include <string>

#include "core/Singletons/MBSingleton.h"

class LocalPushNotification : public MBSingleton<LocalPushNotification> {
public:
    static constexpr std::int64_t DEFAULT_DELAY_SECONDS = 180;
    static constexpr int ID_MYSTERY_BOX = 1001;
    static constexpr int ID_ONE_LETTER_LEFT = 1002;
    static constexpr int ID_NEW_DAILY_CHALLENGE = 1003;
    static constexpr int ID_MENU_CANCELLED = 1004;
    static constexpr const char* ONE_LETTER_LEFT_MESSAGE =
        "Just 1 more letter to complete your Daily Challenge. Hurry!";
    static constexpr const char* NEW_DAILY_CHALLENGE_MESSAGE =
        "A new Daily Challenge is available. Complete it now!";

    std::int64_t DailyChallenge_1WordPnsTime = DEFAULT_DELAY_SECONDS;
    std::int64_t LevelUp_PnsTimer = DEFAULT_DELAY_SECONDS;

    void awake() override;

    void ScheduleLocalNoti_Message(const std::string& message, const std::string& dataForDeveloper, int id,
                                   std::int64_t timeInMillis);
    void CancelNotification(int id);

    // The reminders of the daily challenge, each cancelled before it is scheduled again so that at
    // most one of each is pending: one letter of the day's word left (after the tunable delay), and
    // the next day's challenge (after the server's remaining time; only online, where that time
    // comes from).
    void RemindOneLetterLeft();
    void RemindNewDailyChallenge(std::int64_t remainingMillis);
};
