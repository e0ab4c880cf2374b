// The daily challenge's day and word: the timer request against a loopback server (a good reply, a
// malformed one, an error, an empty body, a late one), the day-change and streak table, the word of
// the day and of the next day across month ends and time zones, the letters, and a launch online,
// with a failed request, and offline.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "core/Notifications/LocalPushNotification.h"
#include "devices/DevicesTestSupport.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "progression/DailyChallengeTimerSettings.h"
#include "progression/LetterTemplates.h"
#include "progression/MissionManager.h"
#include "services/GameVariables/CDNFileInfo.h"
#include "services/GameVariables/GameVariableAPI.h"
#include "services/GameVariables/JsonSchema.h"
#include "support/DataFolder.h"
#include "support/ShippedData.h"
#include "support/TestHttpServer.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"

using engine::Prefs;
using json = nlohmann::json;

namespace {

// The fixture puts this id into the timer settings, and the good-reply test expects the same text
// back as the request's gameId parameter.
constexpr const char* GameId = "00112233445566778899aabbccddeeff00112233";

// The device's time zone for one test, put back afterwards.
class TimeZone {
public:
    // The old value is copied into a string before Set runs, because setenv may change or free the
    // storage that getenv points into.
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        Set(zone);
    }
    // A variable that was not set before is removed again rather than set to an empty text, since
    // the two are different states for the next test. The C library needs tzset to take up the
    // change.
    ~TimeZone() {
        if (previous_)
            ::setenv("TZ", previous_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // Remembers nothing, so a test may switch zones as often as it likes. The value put back at
    // the end is the one the TimeZone object read when it was constructed, which is why a test
    // calls this only while such an object lives.
    static void Set(const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }

private:
    std::optional<std::string> previous_;
};

// Milliseconds since 1970 of a UTC date and time.
std::string UtcMillis(int year, int month, int day, int hour = 0, int minute = 0) {
    // timegm reads the fields as UTC whatever TZ holds, so a start time built here stays the same
    // instant when a test moves the device to another zone. UtcMillis(2026, 3, 15) gives
    // "1773532800000".
    std::tm t{};
    // The tm structure counts years from 1900 and months from 0, so March 2026 is stored as 126
    // and 2, while the day of the month counts from 1.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // The seconds are widened before the multiplication, because milliseconds of a present-day
    // date do not fit in 32 bits.
    return std::to_string(static_cast<long long>(::timegm(&t)) * 1000);
}

std::vector<std::string> ShippedWords() {
    const auto text = engine::readFile(std::string(RUNNER_SOURCE_DIR) +
                                       "/data/MorvantaGamesData/game_variable_api_files/cdn_files/" +
                                       DailyChallengeData::FileName);
    EXPECT_TRUE(text) << "the build ships a word list";
    // A missing file counts as an empty list, so it shows as the failed expectation above and not
    // as a parse error. A caller that then indexes the list gets an out_of_range exception from
    // at().
    return json::parse(text.value_or("{\"words\":[]}"))["words"].get<std::vector<std::string>>();
}

// Only the id is filled in. The day-change table needs no more, as it tells a challenge mission
// from another one by ids such as "ChallengeRow_3" and "Score_5000".
std::shared_ptr<Mission> MissionWithId(const std::string& id) {
    auto m = std::make_shared<Mission>();
    m->id = id;
    return m;
}

// A good reply of the timer service. Each inner brace pair starts with a string, which makes the
// JSON library build objects and not arrays. The day number and the interval are numbers while the
// times are text, so tests that need another type overwrite the field afterwards.
json Reply(int timeId, const std::string& start, const std::string& remaining = "3600000") {
    return {{"status", "ok"},
            {"timerData",
             {{"timezone", "Asia/Kolkata"},
              {"interval", 86400000},
              {"timeId", timeId},
              {"startDateTime", start},
              {"endDateTime", "1773532800000"},
              {"timeRemaining", remaining},
              {"currentDateTime", "1773500000000"}}}};
}

// A component that stands for a screen asking the timer.
class TimerCaller : public engine::Component {};

// What the loopback timer service answers next.
struct Script {
    // Guards the fields below: the server's handler reads and writes them on a thread of the
    // server while the test sets and checks them on its own.
    std::mutex mutex;
    int status = 200;
    std::string body;
    double delaySeconds = 0;
    std::string lastPath;
    std::string lastGameId;
    int requests = 0;
};

// Tests first set the saved keys and the scripted answer, then call Launch, then check the keys
// and the game manager. Launching offline leaves the request count at zero, so a test can drive
// AskTimer or RequestDailyChallengeWord by itself afterwards.
class DailyWordTest : public DevicesTest {
protected:
    DailyWordTest() : zone("UTC0") {
        // The pattern takes any path, so a request to a wrong one still gets an answer and the
        // mistake shows in lastPath instead of as a "not found" reply.
        server.server().Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            int status = 200;
            std::string body;
            double delay = 0;
            {
                // The answer is copied out and the lock let go before the delay. Sleeping with the
                // lock held would block Answer and Requests on the test's thread for the whole
                // wait.
                std::lock_guard lock(script.mutex);
                script.lastPath = req.path;
                script.lastGameId = req.has_param("gameId") ? req.get_param_value("gameId") : "";
                ++script.requests;
                status = script.status;
                body = script.body;
                delay = script.delaySeconds;
            }
            if (delay > 0) server.sleepFor(delay);
            // A kept-alive connection would hold the server's stop until its idle time-out.
            res.set_header("Connection", "close");
            res.status = status;
            res.set_content(body, "application/json");
        });
        EXPECT_TRUE(server.start());
        DailyChallengeTimerSettings settings;
        settings.baseUrl = server.url("/");
        settings.gameId = GameId;
        // Short enough to keep the late-reply case quick: that case delays its answer by 3
        // seconds, so the request gives up first, well inside PumpUntil's default budget of 10.
        settings.timeoutSeconds = 2;
        DailyChallengeTimerSettings::Set(settings);
    }
    // The timer settings are shared by the whole process, so without this a later test would ask a
    // loopback server that has stopped.
    ~DailyWordTest() override { DailyChallengeTimerSettings::Set(builtIn); }

    // The answer stays in force for all later requests until the next call. Before the first call
    // the script answers status 200 with an empty body, which the game treats as a failure.
    void Answer(int status, std::string body, double delay = 0) {
        std::lock_guard lock(script.mutex);
        script.status = status;
        script.body = std::move(body);
        script.delaySeconds = delay;
    }
    int Requests() {
        std::lock_guard lock(script.mutex);
        return script.requests;
    }

    // The main scene's managers in their wake order; online the controller asks the timer at once.
    void Launch(bool online) {
        // Reachability is set before the managers exist, since the game manager reads it as it
        // starts. For the same reason a test of an online launch has to call Save and Answer
        // before Launch.
        engine::Application::setInternetReachability(online
                                                         ? engine::NetworkReachability::ReachableViaLocalArea
                                                         : engine::NetworkReachability::NotReachable);
        data = &engine::GameObject::create("DataManager").addComponent<DataManager>();
        missions = &engine::GameObject::create("MissionManager").addComponent<MissionManager>();
        generator = &engine::GameObject::create("Generator").addComponent<InfiniteObjectGenerator>();
        game = &engine::GameObject::create("GameManager").addComponent<GameManager>();
        Frames(1);
    }

    bool PumpUntil(const std::function<bool()>& done, double budget = 10) {
        return testsupport::pumpUntil(rt, done, budget);
    }

    // The timer asked from a screen, as the daily-challenge and pause screens do.
    int AskTimer(bool online = true) {
        engine::Application::setInternetReachability(online
                                                         ? engine::NetworkReachability::ReachableViaLocalArea
                                                         : engine::NetworkReachability::NotReachable);
        // The count starts again for each ask, so the returned number belongs to this request
        // alone.
        calls = 0;
        caller = &engine::GameObject::create("Screen").addComponent<TimerCaller>();
        // The routine runs on a component of its own object, as it would on a screen, and the
        // callback counts into the fixture, which outlives the request.
        caller->startRoutine(game->AccessTimerAPI([this] { ++calls; }, 0));
        EXPECT_TRUE(PumpUntil([this] { return calls > 0; })) << "the callback runs after every answer";
        // Two more frames run after the first callback so that a second one would still be
        // counted. Callers rely on this when they expect exactly 1.
        Frames(2);
        return calls;
    }

    // A processed day as the saved keys hold it.
    struct Saved {
        // A field that a table row does not name keeps its zero or empty default. In a "before"
        // row that is what gets saved, and in an "after" row it is an expectation:
        // Saved().Id(501).Word(word) also demands that the counters are 0 and the picked letters
        // empty.
        int timerId = 0;
        int yesterdayFinished = 0;
        int todayDayCount = 0;
        int continuousDays = 0;
        int claimed = 0;
        std::string word;
        std::string picked;
        // Each setter assigns, then the comma operator yields the object itself, which lets a
        // table row chain them in one expression.
        Saved& Id(int v) { return timerId = v, *this; }
        Saved& Finished(int v) { return yesterdayFinished = v, *this; }
        Saved& Days(int v) { return todayDayCount = v, *this; }
        Saved& Row(int v) { return continuousDays = v, *this; }
        Saved& Claimed(int v) { return claimed = v, *this; }
        Saved& Word(std::string v) { return word = std::move(v), *this; }
        Saved& Picked(std::string v) { return picked = std::move(v), *this; }
    };
    // Writes all seven keys, including those left at their defaults, so nothing that an earlier
    // case stored can leak into the next one.
    void Save(const Saved& s) {
        Prefs::setInt("TimerId", s.timerId);
        Prefs::setInt("YesterDayFinished", s.yesterdayFinished);
        Prefs::setInt("TodayDayCount", s.todayDayCount);
        Prefs::setInt("ContinuousDayForDailChallenge", s.continuousDays);
        Prefs::setInt("DailyChallenge_Claimed", s.claimed);
        Prefs::setString("_ActiveDailyChallengeWord_En", s.word);
        Prefs::setString("_ActiveDailyChallengePickedUpWord", s.picked);
    }
    // Reads the same keys that Save writes. A key added to one of them has to be added to the
    // other and to the struct, or the table would compare a value that was not stored.
    Saved Read() {
        Saved s;
        s.timerId = Prefs::getInt("TimerId", 0);
        s.yesterdayFinished = Prefs::getInt("YesterDayFinished", 0);
        s.todayDayCount = Prefs::getInt("TodayDayCount", 0);
        s.continuousDays = Prefs::getInt("ContinuousDayForDailChallenge", 0);
        s.claimed = Prefs::getInt("DailyChallenge_Claimed", 0);
        s.word = Prefs::getString("_ActiveDailyChallengeWord_En");
        s.picked = Prefs::getString("_ActiveDailyChallengePickedUpWord");
        return s;
    }

    // Gives an empty text both for an empty slot and for a letter without a MeshFilter, so a
    // comparison with a mesh name fails cleanly instead of following a null pointer. An index past
    // the end of the word throws.
    std::string LetterMesh(size_t i) {
        const engine::GameObject* letter = game->DailyChallengeWordGO.at(i).get();
        const auto* mesh = letter ? letter->getComponentInChildren<engine::MeshFilter>(true) : nullptr;
        return mesh ? mesh->mesh : std::string();
    }

    // Under "UTC0" the local day equals the UTC day, so a date given to UtcMillis names the list
    // entry directly. It is also the object that puts the zone back after a test has called
    // TimeZone::Set.
    TimeZone zone;
    // Members are initialised before the constructor's body runs, so this holds the settings as
    // they were before the loopback address replaced them.
    DailyChallengeTimerSettings builtIn = DailyChallengeTimerSettings::Get();
    testsupport::TestHttpServer server;
    Script script;
    DataManager* data = nullptr;
    MissionManager* missions = nullptr;
    InfiniteObjectGenerator* generator = nullptr;
    GameManager* game = nullptr;
    TimerCaller* caller = nullptr;
    int calls = 0;
};

} // namespace

TEST(ShippedDailyWords, EveryEntryIsAWordOfCapitalLettersThatFitsTheLetterBoxes) {
    const std::vector<std::string> words = ShippedWords();
    // The size is asserted first because the day of the month is used as an index into this list:
    // the 31st reads entry 31.
    ASSERT_EQ(words.size(), DailyChallengeData::Entries);
    for (const std::string& word : words) {
        EXPECT_GE(word.size(), 3u) << word;
        EXPECT_LE(word.size(), static_cast<size_t>(InfiniteObjectGenerator::LetterBoxes)) << word;
        for (char c : word) EXPECT_TRUE(c >= 'A' && c <= 'Z') << word;
    }
    // The same list also has to pass the check that the game applies when it loads one.
    DailyChallengeWordData list;
    list.words = words;
    EXPECT_EQ(DailyChallengeData::Check(list), "");
}

TEST(DailyWordList, AListThatCannotAnswerEveryDayIsRefused) {
    // 32 words are needed because the day of the month is the index without subtracting one. The
    // 31st reads entry 31, so 31 words (entries 0 to 30) are a day short, while a 33rd word does
    // no harm.
    std::vector<std::string> full(32, "RUN");
    struct Case {
        const char* what;
        std::vector<std::string> words;
        const char* fault;
    };
    std::vector<std::string> holed = full;
    // The fault text counts from zero as the index does, hence "word 17" for holed[17].
    holed[17].clear();
    const Case cases[] = {
        {"whole", full, ""},
        {"one more than needed", std::vector<std::string>(33, "RUN"), ""},
        {"a day short", std::vector<std::string>(31, "RUN"), "holds 31 words"},
        {"empty", {}, "holds 0 words"},
        {"an empty word", holed, "word 17 is empty"},
    };
    for (const Case& c : cases) {
        DailyChallengeWordData list;
        list.words = c.words;
        const std::string fault = DailyChallengeData::Check(list);
        // An accepted list must be compared with the empty text, because find("") succeeds on any
        // string and would let a fault pass unseen.
        if (*c.fault == '\0')
            EXPECT_EQ(fault, "") << c.what;
        else
            EXPECT_NE(fault.find(c.fault), std::string::npos) << c.what << ": " << fault;
    }
}

TEST(LetterShapes, TheShippedCatalogueHasAShapeForEveryLetterAndABadOneIsRefused) {
    engine::Runtime rt{testsupport::shippedSettings()};
    const auto text = engine::Resources::loadText(LetterTemplates::FileName);
    ASSERT_TRUE(text);
    const auto shipped = LetterTemplates::FromText(*text, "shipped");
    ASSERT_TRUE(shipped);
    for (char c = 'A'; c <= 'Z'; ++c) {
        const engine::Template* t = shipped->Find(c);
        ASSERT_NE(t, nullptr) << c;
        EXPECT_EQ(t->name(), std::string("Letter_") + c);
    }
    // '@' and '[' are the characters just before 'A' and just after 'Z', so an off-by-one in the
    // range check would show here.
    for (char c : {'a', '1', ' ', '@', '['}) EXPECT_EQ(shipped->Find(c), nullptr) << c;

    const json good = json::parse(*text);
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* fault;
    };
    // The cases index the templates by letter, A being 0: entry 4 is "Letter_E", and renaming
    // entry 1, the B, to "Letter_A" makes a second A. They depend on the shipped catalogue being
    // in alphabetical order.
    const Case cases[] = {
        {"a letter missing", [](json& d) { d["templates"].erase(d["templates"].begin() + 4); }, "Letter_E"},
        {"a letter twice", [](json& d) { d["templates"][1]["name"] = "Letter_A"; }, "two templates"},
        {"a bad name", [](json& d) { d["templates"][2]["name"] = "Letter_c"; }, "must be named"},
        {"no mesh", [](json& d) { d["templates"][3]["components"] = json::array(); },
         "carries no MeshFilter"},
        {"an unknown key", [](json& d) { d["letters"] = 1; }, "letters"},
        {"no list", [](json& d) { d = json::object(); }, "no list"},
    };
    for (const Case& c : cases) {
        // Each case changes a fresh copy, so it carries one fault only and the log line can be
        // tied to it.
        json doc = good;
        c.change(doc);
        // A new capture for each case keeps the message of an earlier fault from satisfying this
        // one.
        engine::LogCapture log;
        EXPECT_FALSE(LetterTemplates::FromText(doc.dump(), "changed")) << c.what;
        EXPECT_TRUE(log.contains(c.fault)) << c.what << "\n" << log.text();
    }
    EXPECT_FALSE(LetterTemplates::FromText("{\"templates\": [", "cut"));
}

TEST_F(DailyWordTest, AGoodReplyFillsTheRecordAndAnnouncesTheNextDay) {
    // Launched offline, so the request made by AskTimer is the only one, and the path and id read
    // below come from it.
    Launch(false);
    Answer(200, Reply(501, UtcMillis(2026, 3, 14), "3600000").dump());
    EXPECT_EQ(AskTimer(), 1);

    {
        std::lock_guard lock(script.mutex);
        EXPECT_EQ(script.lastPath, "/vxgamesapi/getTimerData");
        EXPECT_EQ(script.lastGameId, GameId);
    }
    const TimerAPIDATA& r = game->TimerAPIDATA_Obj;
    EXPECT_EQ(r.status, "ok");
    EXPECT_EQ(r.timeId, 501);
    EXPECT_EQ(r.interval, 86400000);
    EXPECT_EQ(r.timezone, "Asia/Kolkata");
    EXPECT_EQ(r.startDateTime, UtcMillis(2026, 3, 14));
    EXPECT_EQ(r.endDateTime, "1773532800000");
    EXPECT_EQ(r.timeRemaining, "3600000");
    EXPECT_EQ(r.currentDateTime, "1773500000000");
    // The raw timerData object is kept next to the fields parsed from it.
    EXPECT_EQ(r.timerData["timeId"], 501);
    EXPECT_TRUE(logs.contains("TAPI -Correct Time"));

    // The announcement is due when the current day runs out, so its delay is the reply's
    // timeRemaining: "3600000" becomes 3600000 milliseconds, one hour.
    const auto* note = services().desktopNotifications().find(LocalPushNotification::ID_NEW_DAILY_CHALLENGE);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->delayMillis, 3600000);
    const json content = json::parse(note->content);
    EXPECT_EQ(content["message"], "A new Daily Challenge is available. Complete it now!");
    EXPECT_EQ(content["pushData"], "Data for Developer");

    // A later ask replaces the one pending announcement; numbers written as numbers read the same.
    json numbers = Reply(502, UtcMillis(2026, 3, 15));
    numbers["timerData"]["timeRemaining"] = 7200000;
    // The literal needs LL as it is beyond 32 bits. It is midnight UTC on 15 March 2026, and the
    // record still holds it as text.
    numbers["timerData"]["startDateTime"] = 1773532800000LL;
    Answer(200, numbers.dump());
    AskTimer();
    EXPECT_EQ(game->TimerAPIDATA_Obj.timeId, 502);
    EXPECT_EQ(game->TimerAPIDATA_Obj.startDateTime, "1773532800000");
    size_t pending = 0;
    // The comparison adds 1 for a matching notification and 0 for another, so pending is the
    // number of announcements with this id.
    for (const auto& n : services().desktopNotifications().scheduled()) pending += n.id == 1003;
    EXPECT_EQ(pending, 1u);
    EXPECT_EQ(services().desktopNotifications().find(1003)->delayMillis, 7200000);
    EXPECT_EQ(Read().timerId, 0) << "a screen's ask refreshes the timer, not the day";
}

TEST_F(DailyWordTest, AFailedOrUnusableReplyKeepsTheRecordAndStillCallsBack) {
    Launch(false);
    struct Case {
        const char* what;
        int status;
        std::string body;
        double delay;
        const char* logLine;
    };
    // The unusable replies carry day number 777, or none, and a start on the 20th. The record
    // holds 500 and the 13th, so a single field copied from a refused reply would be noticed.
    json noId = Reply(777, UtcMillis(2026, 3, 20));
    noId["timerData"].erase("timeId");
    json zeroId = Reply(0, UtcMillis(2026, 3, 20));
    json textId = Reply(777, UtcMillis(2026, 3, 20));
    textId["timerData"]["timeId"] = "seven";
    // A body can arrive with status 200 and still be a failure. Day number 0 is refused along with
    // a missing one, because 0 is what the saved key reads before any day has been processed.
    const Case cases[] = {
        {"a server error", 500, "{}", 0, "TAPI - Timer API error"},
        {"not found", 404, "", 0, "TAPI - Timer API error"},
        {"an empty body", 200, "", 0, "TAPI -EmptyTime Text"},
        {"not JSON", 200, "<html>busy</html>", 0, "the reply is not a JSON object"},
        {"a JSON list", 200, "[1,2,3]", 0, "the reply is not a JSON object"},
        {"cut short", 200, Reply(777, "1").dump().substr(0, 30), 0, "the reply is not a JSON object"},
        {"ok without its day number", 200, noId.dump(), 0, "has no day number"},
        {"ok with day number 0", 200, zeroId.dump(), 0, "has no day number"},
        {"ok with a day number that is no number", 200, textId.dump(), 0, "has no day number"},
        {"later than the time-out", 200, Reply(777, "1").dump(), 3, "TAPI - Timer API error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimerAPIDATA before;
        before.status = "ok";
        before.timeId = 500;
        before.startDateTime = UtcMillis(2026, 3, 13);
        before.timeRemaining = "5000";
        // The record is given 5000 milliseconds left before each ask. A failure has to turn just
        // that into "0", which would go unseen if the record started at zero.
        game->TimerAPIDATA_Obj = before;
        Answer(c.status, c.body, c.delay);
        // Cleared so that the expected line, and the absence of "TAPI -Correct Time", speak for
        // this ask only.
        logs.clear();
        EXPECT_EQ(AskTimer(), 1);
        EXPECT_TRUE(logs.contains(c.logLine)) << logs.text();
        EXPECT_FALSE(logs.contains("TAPI -Correct Time"));
        const TimerAPIDATA& r = game->TimerAPIDATA_Obj;
        EXPECT_EQ(r.timeRemaining, "0");
        EXPECT_EQ(r.status, "ok");
        EXPECT_EQ(r.timeId, 500) << "the rest of the record stays";
        EXPECT_EQ(r.startDateTime, before.startDateTime);
        EXPECT_EQ(services().desktopNotifications().find(1003), nullptr);
    }
}

TEST_F(DailyWordTest, AReplyOfAnotherStatusIsStoredButFixesNoDay) {
    Launch(false);
    // This one reply tests two rules: a status other than "ok" does not stop the record from being
    // filled, and a timeRemaining that cannot be parsed announces nothing.
    json closed = Reply(600, UtcMillis(2026, 3, 20), "not a number");
    closed["status"] = "closed";
    Answer(200, closed.dump());
    AskTimer();
    EXPECT_EQ(game->TimerAPIDATA_Obj.status, "closed");
    EXPECT_EQ(game->TimerAPIDATA_Obj.timeId, 600);
    EXPECT_TRUE(logs.contains("is not a 32-bit number of milliseconds")) << "announced nothing";
    EXPECT_EQ(services().desktopNotifications().find(1003), nullptr);

    // Too long for 32 bits: not announced either.
    Answer(200, Reply(601, UtcMillis(2026, 3, 20), "2147483648").dump());
    // 2147483648 is one more than the largest signed 32-bit number. The announcement is dropped,
    // but the record still takes day number 601.
    AskTimer();
    EXPECT_EQ(game->TimerAPIDATA_Obj.timeId, 601);
    EXPECT_EQ(services().desktopNotifications().find(1003), nullptr);

    Save(Saved().Id(500).Word("SPEED"));
    // The second reply left the status at "ok", so it is set back by hand. The record's 601
    // differs from the saved 500, and the status alone keeps the day from changing.
    game->TimerAPIDATA_Obj.status = "closed";
    game->RequestDailyChallengeWord();
    EXPECT_EQ(Read().timerId, 500);
    EXPECT_EQ(Read().word, "SPEED");
    EXPECT_EQ(game->GetDailyChallengeWord(), "SPEED");
}

// A changed day number clears the finished and claimed flags, the picked letters and the letter
// boxes. The day count grows by one only when the number is exactly one higher and the day before
// was finished; otherwise it drops to 0. The row count falls to 0 for a break while a challenge
// mission is active and otherwise stays: from 4, an unfinished 500 followed by 501 gives 0 with
// the mission and 4 without it.
TEST_F(DailyWordTest, TheDayChangeTable) {
    Launch(false);
    const std::vector<std::string> words = ShippedWords();
    struct Case {
        const char* what;
        Saved before;
        bool challengeMission;
        // The day number the timer reports, compared with the saved one: 501 after 500 is the next
        // day, 503 a gap, 499 an earlier day, and a saved 0 means that no day was processed
        // before.
        int reply;
        Saved after;
        // False only for the same day, where the boxes already filled have to stay filled along
        // with the picked letters.
        bool boxesCleared;
    };
    // The day's start is the 14th, local time: today's word is entry 14.
    const std::string word = words.at(14);
    const Case cases[] = {
        {"first processing ever", Saved().Id(0).Finished(1).Days(3).Row(4).Claimed(1).Word("").Picked("JO"),
         true, 500, Saved().Id(500).Word(word).Picked(""), true},
        {"first processing after a word of an earlier version",
         Saved().Id(0).Finished(0).Word("LEAP").Picked("LE"), false, 500,
         Saved().Id(500).Word(word).Picked(""), true},
        {"the next day after a finished one",
         Saved().Id(500).Finished(1).Days(3).Row(4).Claimed(1).Word("LEAP").Picked("LEAP"), true, 501,
         Saved().Id(501).Days(4).Row(4).Word(word), true},
        {"the next day after an unfinished one, with a challenge mission",
         Saved().Id(500).Days(3).Row(4).Claimed(1).Word("LEAP").Picked("LE"), true, 501,
         Saved().Id(501).Word(word), true},
        {"the next day after an unfinished one, without a challenge mission",
         Saved().Id(500).Days(3).Row(4).Word("LEAP").Picked("LE"), false, 501,
         Saved().Id(501).Row(4).Word(word), true},
        {"a gap of days after a finished one, with a challenge mission",
         Saved().Id(500).Finished(1).Days(3).Row(4).Word("LEAP").Picked("LEAP"), true, 503,
         Saved().Id(503).Word(word), true},
        {"a gap of days without a challenge mission",
         Saved().Id(500).Finished(1).Days(3).Row(4).Claimed(1).Word("LEAP"), false, 503,
         Saved().Id(503).Row(4).Word(word), true},
        {"an earlier day number", Saved().Id(500).Finished(1).Days(3).Row(4).Word("LEAP"), true, 499,
         Saved().Id(499).Word(word), true},
        {"the same day", Saved().Id(500).Finished(1).Days(3).Row(4).Claimed(1).Word("LEAP").Picked("LE"),
         true, 500, Saved().Id(500).Finished(1).Days(3).Row(4).Claimed(1).Word(word).Picked("LE"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Save(c.before);
        (*missions->activeMissions)[0] = MissionWithId("Jump_20");
        (*missions->activeMissions)[2] = MissionWithId(c.challengeMission ? "ChallengeRow_3" : "Score_5000");
        // All boxes start filled, so both outcomes can be seen: a changed day must empty each one
        // and the same day must leave each one alone.
        generator->isLetterBoxFilled.fill(true);
        // With the word in memory emptied, the one found afterwards must come from this request
        // and not from the case before.
        game->DailyChallengeWord.clear();
        // A fresh record with only the three fields the day change works from; anything left by
        // the previous case is gone.
        game->TimerAPIDATA_Obj = TimerAPIDATA{};
        game->TimerAPIDATA_Obj.status = "ok";
        game->TimerAPIDATA_Obj.timeId = c.reply;
        game->TimerAPIDATA_Obj.startDateTime = UtcMillis(2026, 3, 14, 9);

        game->RequestDailyChallengeWord();
        const Saved now = Read();
        EXPECT_EQ(now.timerId, c.after.timerId);
        EXPECT_EQ(now.yesterdayFinished, c.after.yesterdayFinished);
        EXPECT_EQ(now.todayDayCount, c.after.todayDayCount);
        EXPECT_EQ(now.continuousDays, c.after.continuousDays);
        EXPECT_EQ(now.claimed, c.after.claimed);
        EXPECT_EQ(now.word, c.after.word);
        EXPECT_EQ(now.picked, c.after.picked);
        EXPECT_EQ(game->DailyChallengeWord, word);
        EXPECT_EQ(game->GetDailyChallengeWord(), word);
        for (bool filled : generator->isLetterBoxFilled) EXPECT_EQ(filled, !c.boxesCleared);
        ASSERT_EQ(game->DailyChallengeWordGO.size(), word.size());
        EXPECT_EQ(LetterMesh(0), std::string("QEV_PU_alphabets_") + word[0]);
    }
    EXPECT_TRUE(logs.contains("today date is 14 your word is " + word));
}

// Today's word is the entry at the local day of the month, and tomorrow's is the entry of the next
// calendar day. Adding one to the day would not do: after 30 April it gives 31, an entry that
// exists, so the wrong word would come without an error.
TEST_F(DailyWordTest, TodaysAndTomorrowsWordsFollowTheLocalCalendar) {
    Launch(false);
    const std::vector<std::string> words = ShippedWords();
    struct Case {
        const char* what;
        const char* zone;
        std::string start;
        int today;
        int tomorrow;
    };
    // Zone names of this form count hours west of UTC, so "IST-5:30" is ahead of it: 20:00 on 31
    // March becomes 01:30 on 1 April. The other zone is on summer time in May, four hours behind,
    // so 02:00 on the 1st is still 22:00 on 30 April. A start of -86400000 is 31 December 1969.
    const Case cases[] = {
        {"mid-month", "UTC0", UtcMillis(2026, 3, 14, 9), 14, 15},
        {"the end of a 28-day month", "UTC0", UtcMillis(2026, 2, 28), 28, 1},
        {"the 28th of a leap February", "UTC0", UtcMillis(2028, 2, 28), 28, 29},
        {"the end of a 30-day month", "UTC0", UtcMillis(2026, 4, 30, 23, 59), 30, 1},
        {"the 30th of a 31-day month", "UTC0", UtcMillis(2026, 3, 30), 30, 31},
        {"the end of a 31-day month", "UTC0", UtcMillis(2026, 3, 31), 31, 1},
        {"the end of the year", "UTC0", UtcMillis(2026, 12, 31, 12), 31, 1},
        {"already the 1st east of UTC", "IST-5:30", UtcMillis(2026, 3, 31, 20), 1, 2},
        {"still the 30th west of UTC", "EST5EDT,M3.2.0,M11.1.0", UtcMillis(2026, 5, 1, 2), 30, 1},
        {"before 1970", "UTC0", "-86400000", 31, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the zone changes here; the fixture's own zone object restores the device's value
        // after the test.
        TimeZone::Set(c.zone);
        const auto local = GameManager::MilisecondstoDateTime(c.start);
        ASSERT_TRUE(local);
        EXPECT_EQ(local->day, c.today);
        game->TimerAPIDATA_Obj.startDateTime = c.start;
        EXPECT_EQ(game->NextDayWord(), words.at(c.tomorrow));

        // The saved day number equals the record's, so this goes the same-day way, which still
        // replaces "LEAP" with the word of the start date.
        Save(Saved().Id(500).Word("LEAP"));
        game->DailyChallengeWord.clear();
        game->TimerAPIDATA_Obj.status = "ok";
        game->TimerAPIDATA_Obj.timeId = 500;
        game->RequestDailyChallengeWord();
        EXPECT_EQ(Read().word, words.at(c.today));
    }
    TimeZone::Set("IST-5:30");
    // 20:45 UTC plus 5:30 is 02:15 on the next day, which also moves the month. The month in this
    // result counts from 1, unlike tm_mon.
    const auto local = GameManager::MilisecondstoDateTime(UtcMillis(2026, 3, 31, 20, 45));
    ASSERT_TRUE(local);
    EXPECT_EQ(local->year, 2026);
    EXPECT_EQ(local->month, 4);
    EXPECT_EQ(local->hour, 2);
    EXPECT_EQ(local->minute, 15);

    // No start time: no preview, and no day.
    for (const char* start : {"", "soon", "12.5", "99999999999999999999999"}) {
        // An empty text, a word, a fraction and a number too large for 64 bits: the whole text has
        // to be a whole number that fits, or there is no date.
        game->TimerAPIDATA_Obj.startDateTime = start;
        EXPECT_FALSE(GameManager::MilisecondstoDateTime(start)) << start;
        EXPECT_EQ(game->NextDayWord(), "") << start;
        Save(Saved().Id(500).Days(2).Word("LEAP").Picked("L"));
        game->DailyChallengeWord.clear();
        // Day number 501 after a saved 500 would normally start a new day. Without a readable
        // start the word cannot be chosen, so the saved number, count and letters all wait as they
        // are.
        game->TimerAPIDATA_Obj.timeId = 501;
        game->RequestDailyChallengeWord();
        EXPECT_EQ(Read().timerId, 500) << start << ": the day waits for a reply that places it";
        EXPECT_EQ(Read().todayDayCount, 2) << start;
        EXPECT_EQ(Read().picked, "L") << start;
        EXPECT_EQ(game->GetDailyChallengeWord(), "LEAP") << start;
    }
}

TEST_F(DailyWordTest, EachCharacterGetsItsLetterShapeAndOthersAnEmptySlot) {
    Launch(false);
    game->DailyChallengeWord = "AB1";
    game->LoadDailyChallengePrefabs_En();
    // The digit keeps its slot, so slot i always stands for character i of the word.
    ASSERT_EQ(game->DailyChallengeWordGO.size(), 3u);
    EXPECT_EQ(LetterMesh(0), "QEV_PU_alphabets_A");
    EXPECT_EQ(LetterMesh(1), "QEV_PU_alphabets_B");
    EXPECT_FALSE(game->DailyChallengeWordGO[2]) << "no letter for a digit";
    for (size_t i = 0; i < 2; ++i)
        for (const auto* r :
             game->DailyChallengeWordGO[i]->getComponentsInChildren<engine::MeshRenderer>(true))
            EXPECT_FALSE(r->enabled()) << "the copy only lends its shape";
    EXPECT_TRUE(logs.contains("Daily Challenge English Word Found1"));

    // Loading again replaces the copies instead of adding to them.
    const engine::Handle<engine::GameObject> first = game->DailyChallengeWordGO[0];
    game->DailyChallengeWord = "SPEED";
    game->LoadDailyChallengePrefabs_En();
    // The handle kept from the first load turns false once its object is gone, and a frame is run
    // before that is checked.
    Frames(1);
    EXPECT_FALSE(first);
    ASSERT_EQ(game->DailyChallengeWordGO.size(), 5u);
    // The two E's of "SPEED" each have a slot of their own.
    EXPECT_EQ(LetterMesh(2), "QEV_PU_alphabets_E");
    EXPECT_EQ(LetterMesh(3), "QEV_PU_alphabets_E");
}

TEST_F(DailyWordTest, AnOnlineLaunchProcessesTheDayOnceAndLaysItsLetters) {
    const std::vector<std::string> words = ShippedWords();
    // Day 500 was finished with a count of 2, so the reply's 501 has to raise the count to 3 and
    // empty the picked letters.
    Save(Saved().Id(500).Finished(1).Days(2).Word("LEAP").Picked("LEAP"));
    Answer(200, Reply(501, UtcMillis(2026, 3, 9, 6)).dump());
    Launch(true);
    // The letters are laid after the reply has been handled, so once they exist the keys can be
    // read without racing the request.
    ASSERT_TRUE(PumpUntil([this] { return !game->DailyChallengeWordGO.empty(); }));
    EXPECT_EQ(Requests(), 1);
    const Saved now = Read();
    EXPECT_EQ(now.timerId, 501);
    EXPECT_EQ(now.todayDayCount, 3);
    EXPECT_EQ(now.word, words.at(9));
    EXPECT_EQ(now.picked, "");
    EXPECT_EQ(game->GetDailyChallengeWord(), words.at(9));
    ASSERT_EQ(game->DailyChallengeWordGO.size(), words.at(9).size());
    for (size_t i = 0; i < words.at(9).size(); ++i)
        EXPECT_EQ(LetterMesh(i), std::string("QEV_PU_alphabets_") + words.at(9)[i]);
    // The start of 9 March stays in the record, which is enough to give the next day's entry, 10.
    EXPECT_EQ(game->NextDayWord(), words.at(10));

    // A screen asking later refreshes the timer, never the day.
    Answer(200, Reply(502, UtcMillis(2026, 3, 10, 6)).dump());
    // The record moves on to 502, but AccessTimerAPI alone does not touch the saved day. Only the
    // launch, or a direct call of RequestDailyChallengeWord, processes one.
    AskTimer();
    EXPECT_EQ(Read().timerId, 501);
    EXPECT_EQ(Read().word, words.at(9));
}

TEST_F(DailyWordTest, AFailedLaunchRequestKeepsTheSavedWordAndItsLetters) {
    Save(Saved().Id(500).Days(2).Row(3).Word("LEAP").Picked("LE"));
    Answer(503, "");
    Launch(true);
    // The letters appear after a failure too, built from the saved word, so waiting for them works
    // for both outcomes.
    ASSERT_TRUE(PumpUntil([this] { return !game->DailyChallengeWordGO.empty(); }));
    EXPECT_TRUE(logs.contains("TAPI - Timer API error"));
    const Saved now = Read();
    EXPECT_EQ(now.word, "LEAP") << "the player's word is not replaced";
    EXPECT_EQ(now.picked, "LE");
    EXPECT_EQ(now.timerId, 500);
    EXPECT_EQ(now.todayDayCount, 2);
    EXPECT_EQ(game->GetDailyChallengeWord(), "LEAP");
    ASSERT_EQ(game->DailyChallengeWordGO.size(), 4u);
    EXPECT_EQ(LetterMesh(3), "QEV_PU_alphabets_P");

    // The rest of the word still finishes the day it belongs to.
    data->SetActiveDailyChallengePickedUpWord("LEAP");
    // Picking up the whole saved word marks the day finished and adds one to the row, from 3 to 4.
    // This shows that the failed request left the saved word usable for comparison.
    EXPECT_EQ(Prefs::getInt("YesterDayFinished", 0), 1);
    EXPECT_EQ(Read().continuousDays, 4);
}

TEST_F(DailyWordTest, WithNoWordEverSavedAFailedLaunchPlaysJoyInMemoryOnly) {
    // No word is saved here and day number 0 says that none was processed, so there is nothing to
    // fall back on but the built-in word.
    Save(Saved().Id(0).Row(3));
    Answer(200, "");
    Launch(true);
    ASSERT_TRUE(PumpUntil([this] { return !game->DailyChallengeWordGO.empty(); }));
    EXPECT_TRUE(logs.contains("TAPI -EmptyTime Text"));
    EXPECT_EQ(game->DailyChallengeWord, "JOY");
    EXPECT_EQ(game->GetDailyChallengeWord(), "JOY");
    ASSERT_EQ(game->DailyChallengeWordGO.size(), 3u);
    EXPECT_EQ(LetterMesh(0), "QEV_PU_alphabets_J");
    EXPECT_EQ(LetterMesh(1), "QEV_PU_alphabets_O");
    EXPECT_EQ(LetterMesh(2), "QEV_PU_alphabets_Y");
    EXPECT_EQ(Read().word, "") << "never stored";

    // Its letters finish no day.
    for (const char* picked : {"J", "JO", "JOY"}) data->SetActiveDailyChallengePickedUpWord(picked);
    // Even the complete "JOY" leaves the flag at 0 and the row at 3, because the built-in word
    // stands for no day of the calendar. Storing it would break this rule.
    EXPECT_EQ(Prefs::getInt("YesterDayFinished", 0), 0);
    EXPECT_EQ(Read().continuousDays, 3);
}

TEST_F(DailyWordTest, AnOfflineLaunchAsksNothingAndLaysNoLetters) {
    Save(Saved().Id(500).Days(2).Word("LEAP").Picked("L"));
    Launch(false);
    // A few frames give a request sent by mistake the time to reach the server before the count is
    // checked.
    Frames(5);
    EXPECT_EQ(Requests(), 0);
    EXPECT_TRUE(game->DailyChallengeWordGO.empty());
    EXPECT_EQ(game->GetDailyChallengeWord(), "LEAP");
    EXPECT_EQ(game->NextDayWord(), "") << "no start time from this launch";
    const Saved now = Read();
    EXPECT_EQ(now.timerId, 500);
    EXPECT_EQ(now.picked, "L");

    // A screen asked while offline fails at once and still calls back.
    EXPECT_EQ(AskTimer(false), 1);
    EXPECT_EQ(Requests(), 0);
    EXPECT_EQ(game->TimerAPIDATA_Obj.timeRemaining, "0");
}

namespace {

constexpr const char* ShippedFolder = "MorvantaGamesData/game_variable_api_files/cdn_files/";

// The contents of a word list file with the same word count times: ListOf(2, "RUN") gives
// {"words":["RUN","RUN"]}. The repeated word tells a test which file was read.
std::string ListOf(size_t count, const std::string& word) {
    return json{{"words", std::vector<std::string>(count, word)}}.dump();
}

// A launch over a data folder of its own, whose remote configuration lists the word list, so a
// downloaded copy is read before the copy in the build.
class DailyWordFiles : public ::testing::Test {
protected:
    DailyWordFiles() : folder("dailywords") {
        engine::RuntimeSettings settings = folder.settings();
        // The save folder lies inside the test's own folder, apart from the saved data of the
        // machine.
        settings.saveFolder = (folder.root / "save").string();
        rt = std::make_unique<engine::Runtime>(settings);
        namespace gv = VXPlugins::GameVariables;
        auto schema = std::make_shared<gv::JsonSchema>();
        file = std::make_shared<gv::CDNFileInfo>(
            json{{"name", DailyChallengeData::FileName}, {"cdnUrl", "http://127.0.0.1:1/x"}, {"md5", "1"}},
            true);
        schema->files = gv::FileList{file};
        // The word list's reader finds the downloaded copy through this shared state, so the
        // schema has to be in place before ReadDataFromPlugin is called.
        gv::GameVariableAPI::state().jsonSchema = schema;
    }
    ~DailyWordFiles() override {
        // The form of remove that takes an error code does not throw when the deletion fails; an
        // exception leaving a destructor would end the process. The local path is asked for while
        // the runtime still exists.
        std::error_code ec;
        std::filesystem::remove(file->GenerateLocalPath(), ec);
        file.reset();
        rt.reset();
    }
    void Ship(const std::string& text) {
        folder.write(std::string(ShippedFolder) + DailyChallengeData::FileName, text);
    }
    // Writes straight to the path where a finished download would lie, so no transfer is needed
    // for a case to have one.
    void Download(const std::string& text) {
        const std::filesystem::path path = file->GenerateLocalPath();
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary and closes at the end of the statement, so the text is
        // complete on disk before a test reads it. Binary mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    testsupport::DataFolder folder;
    // Held by pointer because the settings it is built from need the folder first, and so that the
    // destructor can end it at a chosen moment.
    std::unique_ptr<engine::Runtime> rt;
    std::shared_ptr<VXPlugins::GameVariables::CDNFileInfo> file;
};

} // namespace

// The order is the downloaded copy, then the one in the build, then the list already in memory. A
// copy must parse and pass the full check to be taken: a download of 31 words loses to a shipped
// list of 32, and with 2 words against "[]" the held list stays.
TEST_F(DailyWordFiles, ABadDownloadFallsBackToTheCopyInTheBuildAndABadCopyKeepsTheListHeld) {
    struct Case {
        const char* what;
        std::optional<std::string> download;
        std::string shipped;
        const char* first;
    };
    const Case cases[] = {
        {"a good download", ListOf(32, "DOWNLOADED"), ListOf(32, "SHIPPED"), "DOWNLOADED"},
        {"no download", std::nullopt, ListOf(32, "SHIPPED"), "SHIPPED"},
        {"a download a day short", ListOf(31, "DOWNLOADED"), ListOf(32, "SHIPPED"), "SHIPPED"},
        {"a download that is not JSON", "{\"words\": [\"RUN\"", ListOf(32, "SHIPPED"), "SHIPPED"},
        {"a download of numbers", "{\"words\": [1, 2, 3]}", ListOf(32, "SHIPPED"), "SHIPPED"},
        {"both bad", ListOf(2, "DOWNLOADED"), "[]", "HELD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // Without this the "no download" case would read the file left by the case before it.
        std::filesystem::remove(file->GenerateLocalPath(), ec);
        if (c.download) Download(*c.download);
        Ship(c.shipped);
        DailyChallengeData list;
        // The list starts with a word that neither file contains, so a result of "HELD" proves
        // that both were turned down.
        list.data.words = std::vector<std::string>(32, "HELD");
        engine::LogCapture log;
        list.ReadDataFromPlugin();
        ASSERT_EQ(list.data.words.size(), 32u);
        EXPECT_EQ(list.data.words.front(), c.first);
        // The log line is expected only when a download exists and was rejected. A missing
        // download is a normal state and must not be reported as a fault.
        EXPECT_EQ(log.contains("is not used"), std::string(c.first) != "DOWNLOADED" && c.download.has_value())
            << log.text();
    }
}

TEST_F(DailyWordFiles, TheProjectCopyIsWrittenWholeAndReadBack) {
    DailyChallengeData list;
    // Two words are enough here: the project copy is read back without the 32-word rule that
    // ReadDataFromPlugin applies.
    list.data.words = {"SPRINT", "RUNNER"};
    ASSERT_TRUE(list.CreatePMFile());
    // A second object does the reading, so the words it holds can only have come from the file.
    DailyChallengeData read;
    ASSERT_TRUE(read.ReloadFromPMFile());
    EXPECT_EQ(read.data.words, list.data.words);

    // The damaged text replaces the good copy at the same path while the reader still holds the
    // two words, which a failed read must not clear.
    folder.write(DailyChallengeData::ProjectPath, "{\"words\": [");
    EXPECT_FALSE(read.ReloadFromPMFile());
    EXPECT_EQ(read.data.words, list.data.words) << "a damaged copy leaves the list as it was";
}
