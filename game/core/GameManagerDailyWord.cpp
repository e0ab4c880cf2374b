// The daily challenge's day and word: the timer request, the day's streak bookkeeping, the word of
// the day and its letter copies, and the notification of the next day.
#include <charconv>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "core/Notifications/LocalPushNotification.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Template.h"
#include "engine/render/Renderer.h"
#include "engine/web/WebRequest.h"
#include "progression/DailyChallengeTimerSettings.h"
#include "progression/LetterTemplates.h"
#include "progression/MissionManager.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"

namespace {

constexpr const char* TimerPath = "vxgamesapi/getTimerData";
// Shown for this launch only when no word was ever saved and the day could not be had.
constexpr const char* FallbackWord = "JOY";

std::optional<std::int64_t> wholeNumber(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// A member read as text: a text as it is, a number as its decimal form, anything else empty.
std::string textOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return it->dump();
    return {};
}

// A member read as a 32-bit whole number, whether the reply writes it as a number or as a text.
std::optional<std::int32_t> int32Of(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    std::optional<std::int64_t> value;
    if (it->is_number_unsigned()) {
        if (it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            value = static_cast<std::int64_t>(it->get<std::uint64_t>());
    } else if (it->is_number_integer()) {
        value = it->get<std::int64_t>();
    } else if (it->is_string()) {
        value = wholeNumber(it->get<std::string>());
    }
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

// The reply's record, or why it cannot fix the day. An answer marked "ok" must carry the day's
// number: without it the day cannot be told from the one before.
std::optional<TimerAPIDATA> parseReply(const std::string& text, std::string& why) {
    const nlohmann::json doc = engine::parseJson(text);
    if (doc.is_discarded() || !doc.is_object()) {
        why = "the reply is not a JSON object";
        return std::nullopt;
    }
    TimerAPIDATA record;
    record.status = textOf(doc, "status");
    const auto timer = doc.find("timerData");
    const nlohmann::json data = timer != doc.end() && timer->is_object() ? *timer : nlohmann::json::object();
    record.timerData = data;
    record.timezone = textOf(data, "timezone");
    record.interval = int32Of(data, "interval").value_or(0);
    const std::optional<std::int32_t> timeId = int32Of(data, "timeId");
    record.timeId = timeId.value_or(0);
    record.startDateTime = textOf(data, "startDateTime");
    record.endDateTime = textOf(data, "endDateTime");
    record.timeRemaining = textOf(data, "timeRemaining");
    record.currentDateTime = textOf(data, "currentDateTime");
    // 0 is the saved mark of a day never processed, so it cannot number a day either.
    if (record.status == "ok" && (!timeId || *timeId <= 0)) {
        why = "the reply is marked ok but has no day number (timeId)";
        return std::nullopt;
    }
    return record;
}

bool holdsChallengeRowMission() {
    const MissionManager* missions = MissionManager::instance.get();
    if (!missions || !missions->activeMissions) return false;
    for (const std::shared_ptr<Mission>& mission : *missions->activeMissions)
        if (mission && mission->id.find("ChallengeRow") != std::string::npos) return true;
    return false;
}

void clearLetterBoxes() {
    if (InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get())
        generator->isLetterBoxFilled.fill(false);
}

} // namespace

engine::Routine GameManager::AccessTimerAPI(VoidDelegate callback, int delay) {
    const engine::Handle<GameManager> self(this);
    const DailyChallengeTimerSettings settings = DailyChallengeTimerSettings::Get();
    std::shared_ptr<engine::WebRequest> request =
        engine::WebRequest::get(settings.baseUrl + TimerPath + "?gameId=" + settings.gameId);
    request->setTimeout(settings.timeoutSeconds);
    co_await request->send();

    // The caller's component outlives this controller only when the scene is torn down: the caller
    // still hears back.
    if (!self) {
        if (callback) callback();
        co_return;
    }
    if (request->result() != engine::WebResult::Success) {
        TimerAPIDATA_Obj.timeRemaining = "0";
        engine::Log::warning("TAPI - Timer API error " + request->error());
        if (callback) callback();
        co_return;
    }
    if (delay != 0) {
        co_await engine::waitSeconds(static_cast<float>(delay));
        if (!self) {
            if (callback) callback();
            co_return;
        }
    }
    const std::string& text = request->text();
    if (text.empty()) {
        TimerAPIDATA_Obj.timeRemaining = "0";
        engine::Log::warning("TAPI -EmptyTime Text");
        if (callback) callback();
        co_return;
    }
    std::string why;
    std::optional<TimerAPIDATA> reply = parseReply(text, why);
    if (!reply) {
        TimerAPIDATA_Obj.timeRemaining = "0";
        engine::Log::warning("TAPI - Timer API error " + why);
        if (callback) callback();
        co_return;
    }
    TimerAPIDATA_Obj = std::move(*reply);

    const std::optional<std::int64_t> remaining = wholeNumber(TimerAPIDATA_Obj.timeRemaining);
    if (remaining && *remaining >= std::numeric_limits<std::int32_t>::min() &&
        *remaining <= std::numeric_limits<std::int32_t>::max()) {
        if (LocalPushNotification* notifications = LocalPushNotification::Instance())
            notifications->RemindNewDailyChallenge(*remaining);
    } else {
        engine::Log::warning("TAPI - timeRemaining \"" + TimerAPIDATA_Obj.timeRemaining +
                             "\" is not a 32-bit number of milliseconds; the next day is not announced");
    }
    engine::Log::info("TAPI -Correct Time");
    if (callback) callback();
}

void GameManager::RequestDailyChallengeWord() {
    DataManager* data = dataManager ? dataManager.get() : DataManager::instance.get();
    if (TimerAPIDATA_Obj.status == "ok" && data) {
        dailyChallengeData.ReadDataFromPlugin();
        const std::optional<LocalDateTime> start = MilisecondstoDateTime(TimerAPIDATA_Obj.startDateTime);
        const std::optional<std::string> word =
            start ? dailyChallengeData.WordOfDay(start->day) : std::optional<std::string>();
        if (!word) {
            // Without the day's word the day cannot be played; it is processed at a later launch.
            engine::Log::error("GameManager: no word for the challenge day starting at \"" +
                               TimerAPIDATA_Obj.startDateTime + "\"; the day is not processed");
        } else {
            const int t = TimerAPIDATA_Obj.timeId;
            if (data->GetActiveTimerId() == 0) {
                engine::Prefs::setInt("DailyChallenge_Claimed", 0);
                data->SetTotalDaysForDailyChallenge(0);
                data->SetContinuousDayForDailChallenge(0);
                engine::Prefs::setInt("YesterDayFinished", 0);
                // Letters of a word from before the first processing belong to no day.
                clearLetterBoxes();
                data->SetActiveDailyChallengePickedUpWord("");
                data->SetActiveTimerId(t);
            }
            engine::Log::info("today date is " + std::to_string(start->day) + " your word is " + *word);

            const int saved = data->GetActiveTimerId();
            if (t != saved) {
                engine::Prefs::setInt("DailyChallenge_Claimed", 0);
                clearLetterBoxes();
                data->SetActiveDailyChallengePickedUpWord("");
                const bool nextDay = static_cast<std::int64_t>(t) == static_cast<std::int64_t>(saved) + 1;
                if (nextDay && engine::Prefs::getInt("YesterDayFinished", 0) == 1) {
                    data->SetTotalDaysForDailyChallenge(data->GetTotalDaysForDailyChallenge() + 1);
                } else {
                    data->SetTotalDaysForDailyChallenge(0);
                    if (holdsChallengeRowMission()) data->SetContinuousDayForDailChallenge(0);
                }
                engine::Prefs::setInt("YesterDayFinished", 0);
                data->SetActiveTimerId(t);
            }
            data->SetActiveDailyChallengeWord_En(*word);
            DailyChallengeWord = data->GetActiveDailyChallengeWord_En();
        }
    }
    LoadDailyChallengePrefabs_En();
}

std::optional<LocalDateTime> GameManager::MilisecondstoDateTime(const std::string& millis) {
    const std::optional<std::int64_t> value = wholeNumber(millis);
    if (!value) return std::nullopt;
    return LocalDateTime::FromUnixMillis(*value);
}

std::string GameManager::NextDayWord() const {
    const std::optional<LocalDateTime> start = MilisecondstoDateTime(TimerAPIDATA_Obj.startDateTime);
    if (!start) return {};
    if (!dailyChallengeData.data.words.empty())
        return dailyChallengeData.WordOfDay(start->NextDayOfMonth()).value_or(std::string());
    // The day was fixed by a screen's ask after a launch that could not process it: the list was
    // never read in this launch.
    DailyChallengeData list;
    list.ReadDataFromPlugin();
    return list.WordOfDay(start->NextDayOfMonth()).value_or(std::string());
}

void GameManager::LoadDailyChallengePrefabs_En() {
    if (DailyChallengeWord.empty()) {
        // The saved word stays the player's, so the letters picked up for it still count; with none
        // saved the fallback lives in memory only and is never stored.
        const DataManager* data = dataManager ? dataManager.get() : DataManager::instance.get();
        const std::string saved = data ? data->GetActiveDailyChallengeWord_En() : std::string();
        DailyChallengeWord = saved.empty() ? FallbackWord : saved;
    }
    for (const engine::Handle<engine::GameObject>& letter : DailyChallengeWordGO)
        if (engine::GameObject* object = letter.get()) object->destroy();
    DailyChallengeWordGO.assign(DailyChallengeWord.size(), {});

    const std::shared_ptr<const LetterTemplates> letters = LetterTemplates::Current();
    for (size_t i = 0; i < DailyChallengeWord.size(); ++i) {
        const char c = DailyChallengeWord[i];
        engine::Log::info(std::string("Daily Challenge English Word Found") + c);
        const engine::Template* shape = letters->Find(c);
        if (!shape) continue;
        engine::GameObject& copy = engine::instantiate(*shape);
        // The copy only lends its mesh to the track's letters.
        for (engine::MeshRenderer* renderer : copy.getComponentsInChildren<engine::MeshRenderer>(true))
            renderer->setEnabled(false);
        DailyChallengeWordGO[i] = &copy;
    }
}

std::string GameManager::GetDailyChallengeWord() const {
    if (!DailyChallengeWord.empty()) return DailyChallengeWord;
    const DataManager* data = DataManager::instance.get();
    return data ? data->GetActiveDailyChallengeWord_En() : std::string();
}
