/*
 * Checks the server clock at three levels: the timer's arithmetic on clocks moved by hand, a
 * single pass over a list of time servers, and full refreshes stepped through the runtime. The
 * time comes from a local NTP responder or from the Date header of the scripted HTTP server. Port
 * and default server list are static settings, which the fixture points at loopback and later puts
 * back. Fetches finish on other threads, so tests step the runtime until the callback has come or
 * the clock is set.
 */
#include "RemoteConfigSupport.h"

#include "services/ServerTime/VXInternet.h"
#include "services/ServerTime/VXInternetThread.h"
#include "services/ServerTime/VXTimer.h"

namespace remoteconfig {
namespace {

// A clock that only moves when the test says so.
struct FakeClocks {
    // Held by shared pointers because the timer is a singleton: the functions given to it may be
    // called after the test's FakeClocks is gone.
    std::shared_ptr<std::int64_t> monotonic = std::make_shared<std::int64_t>(1000);
    std::shared_ptr<std::int64_t> device = std::make_shared<std::int64_t>(1'600'000'000'000);
    Timer::Clocks clocks() const {
        // The lambdas capture the pointers and not this object, so both see later changes and keep
        // the values alive.
        auto m = monotonic;
        auto d = device;
        return {[m] { return *m; }, [d] { return *d; }};
    }
};

class ServerClockTest : public RemoteConfigTest {
protected:
    ServerClockTest() {
        // These setters are static and outlast the fixture, so the destructor restores 123, the
        // standard NTP port, and an empty default list.
        VXInternetConfigData::SetNtpPort(ntp.port());
        VXInternetConfigData::SetDefaultTimeServers({"127.0.0.1"});
    }
    // The base destructor ends the launch too, but it runs only after ntp, a member of this class,
    // has been destroyed.
    ~ServerClockTest() override {
        EndLaunch(); // joins the probe threads before the responder goes
        VXInternetConfigData::SetNtpPort(123);
        VXInternetConfigData::SetDefaultTimeServers({});
    }
    NtpResponder ntp;
};

TEST_F(ServerClockTest, ARefreshSetsTheClockFromTheNtpServer) {
    const std::int64_t serverTime = 1'700'000'000'123;
    ntp.setTime(serverTime);
    VXTimer& timer = VXTimer::Instance();
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(static_cast<double>(timer.CurrentMilliSeconds()), static_cast<double>(before), 5000)
        << "before any fetch the device's UTC time";
    EXPECT_TRUE(logs.contains("VXTimer->>GetCurrentMilliSeconds()->>No server Time setup, returning 0"));

    // Starts at -1 so that a result of 0, which means no server answered, still counts as a
    // callback.
    auto got = std::make_shared<std::int64_t>(-1);
    timer.RefreshCurrentTimeFromServer([got](std::int64_t ms) { *got = ms; });
    ASSERT_TRUE(testsupport::pumpUntil(*rt, [got] { return *got >= 0; }));
    EXPECT_EQ(*got, serverTime);
    EXPECT_EQ(ntp.answered(), 1) << "the first server answered: one probe";
    EXPECT_TRUE(timer.IsInitialized());
    // The clock has been running since the fetch, so only nearness can be checked.
    EXPECT_NEAR(static_cast<double>(VXInternet::CurrentTimeMillis()), static_cast<double>(serverTime), 5000);
}

TEST_F(ServerClockTest, TheDriftRuleMovesTheClockOnlyBeyondTenSeconds) {
    FakeClocks fake;
    VXTimer& timer = VXTimer::Instance();
    timer.SetClocks(fake.clocks());
    // No time is set yet, so the first value is taken as it is, without a drift check.
    timer.SetServerTimeInMillis(50'000, false);
    EXPECT_EQ(timer.CurrentMilliSeconds(), 50'000);
    *fake.monotonic += 250;
    EXPECT_EQ(timer.CurrentMilliSeconds(), 50'250) << "carried forward by the stopwatch";
    *fake.device += 3'600'000;
    EXPECT_EQ(timer.CurrentMilliSeconds(), 50'250) << "the device's clock does not move it";

    // Each offer meets the clock the previous one left. Exactly 10,000 ms either way is ignored,
    // while 10,001 ms ahead moves the clock to 60,251. Zero and -5 are more than ten seconds away
    // as well, so they are refused for not being a time and not because of the drift.
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {50'250 + 10'000, 50'250}, {50'250 - 10'000, 50'250}, {0, 50'250}, {-5, 50'250},
        {50'250 + 10'001, 60'251}};
    for (const auto& [offered, expected] : cases) {
        timer.SetServerTimeInMillis(offered, false);
        EXPECT_EQ(timer.CurrentMilliSeconds(), expected) << offered;
    }
    // Only 1 ms ahead, which the drift rule would ignore; the force flag skips that rule.
    timer.SetServerTimeInMillis(60'252, true);
    EXPECT_EQ(timer.CurrentMilliSeconds(), 60'252) << "forced";
    timer.StopStopwatch();
    EXPECT_FALSE(timer.IsInitialized());
    // Without the stopwatch the timer falls back on the device's clock.
    EXPECT_EQ(timer.CurrentMilliSeconds(), *fake.device);
}

TEST_F(ServerClockTest, RequestsWhileARefreshRunsAreMergedIntoIt) {
    ntp.setTime(1'700'000'500'000);
    VXTimer& timer = VXTimer::Instance();
    std::vector<std::int64_t> results;
    // No frame is stepped between the two calls, so the second one finds the first still running.
    timer.RefreshCurrentTimeFromServer([&results](std::int64_t ms) { results.push_back(ms); });
    timer.RefreshCurrentTimeFromServer([&results](std::int64_t ms) { results.push_back(ms); });
    ASSERT_TRUE(testsupport::pumpUntil(*rt, [&results] { return results.size() == 2; }));
    EXPECT_EQ(results, (std::vector<std::int64_t>{1'700'000'500'000, 1'700'000'500'000}));
    EXPECT_EQ(logs.count("Already in progress, will merge this request wth existing request"), 1u);
    // One probe served both callbacks.
    EXPECT_EQ(ntp.answered(), 1);
}

TEST_F(ServerClockTest, APassWalksTheListUntilOneAnswersAndHttpDatesCount) {
    {
        std::lock_guard lock(script.mutex);
        // Exactly one day after the start of 1970, which is the 86,400,000 ms expected below.
        script.dateHeader = "Fri, 02 Jan 1970 00:00:00 GMT";
    }
    testsupport::RefusingPort refusing;
    VXInternetConfigData config = VXInternetConfigData::GetDefaultData();
    // The first address gives no answer and raises the logged exception; the pass then moves on to
    // the second, whose 204 becomes the status.
    config.timeServersList = std::vector<std::string>{
        "http://127.0.0.1:" + std::to_string(refusing.port()) + "/date", server.url("/date")};
    VXInternetThread prober(config);
    std::int32_t status = 0;
    EXPECT_EQ(prober.GetCurrentMillis(nullptr, status), 86'400'000);
    EXPECT_EQ(status, 204);
    EXPECT_TRUE(logs.contains("VXInternetThread->>RefreshTimeFromHTTPServer->>Exception: "));

    // The first entry again in the middle ends the pass there; an NTP time before 1970 counts as none.
    ntp.setTime(-1000);
    // The last entry would answer, so 0 and 404 show that the pass stopped before it. The single
    // NTP answer shows that the repeated address was not asked a second time.
    config.timeServersList = std::vector<std::string>{"127.0.0.1", "127.0.0.1", server.url("/date")};
    VXInternetThread early(config);
    EXPECT_EQ(early.GetCurrentMillis(nullptr, status), 0);
    EXPECT_EQ(status, 404);
    EXPECT_EQ(ntp.answered(), 1);

    config.timeoutInMillis = 0;
    config.timeServersList = std::vector<std::string>{server.url("/date")};
    VXInternetThread noTimeout(config);
    // An unchanged count of handled requests shows that the call ended without one arriving, and
    // not just that its result was thrown away.
    const int handled = server.handled();
    EXPECT_EQ(noTimeout.GetMillisFromHTTPServer(server.url("/date"), status), 0) << "a time-out of 0 ends at once";
    EXPECT_EQ(server.handled(), handled);
}

TEST_F(ServerClockTest, PauseDropsTheClockAndResumeRefreshesIt) {
    ntp.setTime(1'700'000'000'000);
    FakeClocks fake;
    VXTimer& timer = VXTimer::Instance();
    // On these clocks time stands still unless the test moves it, so the checks below can ask for
    // exact values.
    timer.SetClocks(fake.clocks());
    timer.Initialize();
    ASSERT_TRUE(testsupport::pumpUntil(*rt, [&timer] { return timer.IsInitialized(); }));
    *fake.monotonic += 400;

    std::vector<std::pair<bool, std::int64_t>> pauses;
    VXTimer::OnTimerPause().Add([&pauses](bool paused, std::int64_t ms) { pauses.emplace_back(paused, ms); });
    // The handler gets the time read before the clock is dropped: the fetched time plus the 400 ms
    // added above.
    PluginsManager::OnApplicationPaused.Invoke(true); // as the plugin host relays a pause
    EXPECT_FALSE(timer.IsInitialized());
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0], std::make_pair(true, std::int64_t{1'700'000'000'400})) << "the time just before the pause";

    ntp.setTime(1'700'000'900'000);
    PluginsManager::OnApplicationPaused.Invoke(false);
    // The resume event comes at once, while the new time needs a fetch. The check therefore stands
    // before the pumping.
    ASSERT_EQ(pauses.size(), 2u);
    ASSERT_TRUE(testsupport::pumpUntil(*rt, [&timer] { return timer.IsInitialized(); }));
    EXPECT_EQ(timer.CurrentMilliSeconds(), 1'700'000'900'000);
}

TEST_F(ServerClockTest, WithNoServerAnsweringARefreshGivesZeroAfterItsAttempts) {
    testsupport::RefusingPort refusing;
    VXInternetConfigData::SetDefaultTimeServers({"http://127.0.0.1:" + std::to_string(refusing.port()) + "/date"});
    VXTimer& timer = VXTimer::Instance();
    auto got = std::make_shared<std::int64_t>(-1);
    timer.RefreshCurrentTimeFromServer([got](std::int64_t ms) { *got = ms; });
    // A refresh makes several attempts before it gives up, hence a longer budget than elsewhere.
    ASSERT_TRUE(testsupport::pumpUntil(*rt, [got] { return *got >= 0; }, 30));
    EXPECT_EQ(*got, 0);
    EXPECT_FALSE(timer.IsInitialized());
}

TEST_F(ServerClockTest, TheConfigurationFileIsReadAfterTheRemoteConfigurationStarts) {
    ShipFile("vx_internet_check_config.json", R"({"timeoutInMillis": 1234, "timeServersList": ["127.0.0.1"]})");
    // Created before the remote configuration starts, so it holds the default of 5000 at first.
    // The shipped file takes effect in the start below.
    VXInternet& internet = VXInternet::Instance();
    EXPECT_EQ(internet.ConfigData().timeoutInMillis, 5000);
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    ASSERT_TRUE(InitializeAndWait());
    EXPECT_EQ(internet.ConfigData().timeoutInMillis, 1234);
    EXPECT_EQ(internet.ConfigData().maxUpdateIntervalInMillis, 0) << "missing members read as 0";
    EXPECT_FALSE(internet.ConfigData().invalidHttpCodes);
    // With no list of invalid codes even 404 counts as valid.
    EXPECT_TRUE(internet.ConfigData().IsHttpCodeValid(404));

    // A file that does not read into the record gives the defaults, whole.
    const std::string unreadable[] = {
        R"({"timeoutInMillis": "not a number"})",
        ReadText(fs::path(RUNNER_FIXTURES_DIR) / "json" / "internet_config_timeout_1e10.json"),
        R"({"timeoutInMillis": 4294967297, "timeServersList": ["127.0.0.1"]})",
        R"({"updateIntervalInMillisIfNotReachable": -3e9})",
    };
    for (const std::string& text : unreadable) {
        // A readable file comes first, so that 5000 afterwards proves a return to the defaults and
        // is not left over from the previous case.
        ShipFile("vx_internet_check_config.json", R"({"timeoutInMillis": 1234})");
        internet.UpdateConfigData();
        ASSERT_EQ(internet.ConfigData().timeoutInMillis, 1234);
        ShipFile("vx_internet_check_config.json", text);
        internet.UpdateConfigData();
        EXPECT_EQ(internet.ConfigData().timeoutInMillis, 5000) << text;
        EXPECT_EQ(internet.ConfigData().updateIntervalInMillisIfNotReachable, 3000) << text;
        // The valid server list in one of the files is dropped with the rest; no member of an
        // unreadable file is kept.
        EXPECT_EQ(internet.ConfigData().timeServersList->size(), 1u) << text << " (the test's default list)";
    }
}

TEST_F(ServerClockTest, AServerAnsweringInHalfASecondIsInTimeForARefreshSteppedAtFixedFrames) {
    {
        std::lock_guard lock(script.mutex);
        script.dateHeader = "Fri, 02 Jan 1970 00:00:00 GMT";
        script.dateDelaySeconds = 0.5;
    }
    VXInternetConfigData::SetDefaultTimeServers({server.url("/date")});
    auto got = std::make_shared<std::int64_t>(-1);
    VXTimer::Instance().RefreshCurrentTimeFromServer([got](std::int64_t ms) { *got = ms; });
    // As the headless game does: fixed frames, as fast as the machine allows.
    for (int frame = 0; frame < 200 && *got < 0; ++frame) rt->step(0.1);
    EXPECT_EQ(*got, 86'400'000);
    EXPECT_FALSE(logs.contains("Timeout Occured")) << "the first attempt's 5 s were not spent in microseconds";
}

// A probe that blocks: a UDP port that takes the request and never answers.
struct SilentNtpPort {
    SilentNtpPort() {
        // Nothing reads from this socket, so a request is accepted by the system and stays
        // unanswered, where a closed port could report an error at once.
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        // The port stays 0, which lets the system pick a free one; getsockname then reads back
        // which it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~SilentNtpPort() { ::close(fd); }
    int fd = -1;
    int port = 0;
};

TEST_F(ServerClockTest, TheEndOfALaunchWakesProbesThatWaitOrSleep) {
    SilentNtpPort silent;
    // Replaces the port of the fixture's own responder, which would have answered.
    VXInternetConfigData::SetNtpPort(silent.port);
    // One fetch waits for an NTP answer that never comes; the monitor loop sleeps between passes.
    VXInternetConfigData::SetDefaultTimeServers({"127.0.0.1"});
    // A refresh may be asked for without a callback.
    VXTimer::Instance().RefreshCurrentTimeFromServer(nullptr);
    VXInternet::InitializeInternetMonitoring();
    // Gives both probes time to start, so that the end of the launch meets them at work.
    for (int frame = 0; frame < 5; ++frame) rt->step(0.1);
    const auto start = std::chrono::steady_clock::now();
    // Called here to be timed, and while the silent socket still exists.
    EndLaunch();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 1.0) << "the NTP wait is 5 s and the pause between passes 3 s";
}

TEST(NtpAnswer, TransmitTimeConvertsToMillisecondsSince1970) {
    std::uint8_t packet[48] = {};
    // 1970-01-01 00:00:01.5 as NTP seconds and fraction.
    const std::uint32_t seconds = 2208988801u;
    // Bytes 40 to 43 hold the seconds with the highest byte first: i = 0 shifts by 24 bits, i = 3
    // by none.
    for (int i = 0; i < 4; ++i) packet[40 + i] = static_cast<std::uint8_t>(seconds >> (24 - 8 * i));
    // The fraction counts in units of 1/2^32 s, so a top byte of 0x80 is one half: 1 s + 0.5 s =
    // 1500 ms.
    packet[44] = 0x80;
    EXPECT_EQ(VXInternetThread::MillisFromNtpAnswer(packet), 1500);
    packet[44] = 0;
    // All zeros mean the start of 1900, which comes out negative. The pass over the servers treats
    // a time before 1970 as no time.
    packet[40] = packet[41] = packet[42] = packet[43] = 0;
    EXPECT_LT(VXInternetThread::MillisFromNtpAnswer(packet), 0);
}

} // namespace
} // namespace remoteconfig
