/*
 * Schedules and withdraws local notifications through VXPushNotification, each reminder under its
 * own fixed id. Waking fills the tunable delays, which are held in seconds, while the scheduling
 * call takes milliseconds. Both reminders first cancel their own id and then go through the same
 * scheduling method.
 */
#include "core/Notifications/LocalPushNotification.h"

#include "services/Notifications/VXPushNotification.h"
#include "services/PluginsManager.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Util.h"

namespace {

// A whole number from a game variable; the delay stays as it is when the variable is absent, empty or
// not a whole number.
void ReadDelay(const char* variable, std::int64_t& delay) {
    const auto text = PluginsManager::GetVariableValue(variable);
    if (!text || text->empty()) return;
    delay = Util::ConvertStringTo<std::int64_t>(*text, delay);
}

} // namespace

void LocalPushNotification::awake() {
    // The defaults are set before the network test, so an offline wake ends with 180 seconds in
    // both fields, whatever they held before.
    DailyChallenge_1WordPnsTime = DEFAULT_DELAY_SECONDS;
    LevelUp_PnsTimer = DEFAULT_DELAY_SECONDS;
    if (!Util::IsNetworkAvailable()) return;
    ReadDelay("localpushDC", DailyChallenge_1WordPnsTime);
    ReadDelay("localpushLevelup", LevelUp_PnsTimer);
}

void LocalPushNotification::ScheduleLocalNoti_Message(const std::string& message,
                                                      const std::string& dataForDeveloper, int id,
                                                      std::int64_t timeInMillis) {
    PushNotificationData data;
    data.message = message;
    data.pushData = dataForDeveloper;
    data.pnid = id;
    VXPushNotification::ScheduleLocalNotification(std::move(data), timeInMillis);
}

void LocalPushNotification::CancelNotification(int id) {
    VXPushNotification::CancelLocalNotification(id);
}

void LocalPushNotification::RemindOneLetterLeft() {
    CancelNotification(ID_ONE_LETTER_LEFT);
    // Seconds become milliseconds here: the default 180 gives 180000.
    ScheduleLocalNoti_Message(ONE_LETTER_LEFT_MESSAGE, "Data For Developer Message", ID_ONE_LETTER_LEFT,
                              DailyChallenge_1WordPnsTime * 1000);
}

void LocalPushNotification::RemindNewDailyChallenge(std::int64_t remainingMillis) {
    // This comes before the network test, so an offline call still removes the reminder pending
    // under this id and leaves none in its place.
    CancelNotification(ID_NEW_DAILY_CHALLENGE);
    if (!Util::IsNetworkAvailable()) {
        Debug::Log(
            "LocalPushNotification.RemindNewDailyChallenge()->>Offline, no server time: not scheduled");
        return;
    }
    ScheduleLocalNoti_Message(NEW_DAILY_CHALLENGE_MESSAGE, "Data for Developer", ID_NEW_DAILY_CHALLENGE,
                              remainingMillis);
}
