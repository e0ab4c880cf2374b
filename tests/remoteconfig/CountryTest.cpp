/*
 * Checks the country lookup against the loopback server: a test scripts the response headers,
 * starts a lookup through Initialize or GetCountry, pumps the runtime until no request is in
 * progress, then compares the stored preferences and the server's request count. The headers and
 * the counter sit in the shared script, which the server's threads use too, so the helpers reach
 * them under its mutex. Stored values survive a launch, so the tests set the preferences they
 * depend on.
 */
#include "RemoteConfigSupport.h"

#include "services/Country/VXCountryUtil.h"

namespace remoteconfig {
namespace {

class CountryTest : public RemoteConfigTest {
protected:
    void Answer(std::map<std::string, std::string> headers) {
        std::lock_guard lock(script.mutex);
        script.countryHeaders = std::move(headers);
    }
    int Requests() {
        std::lock_guard lock(script.mutex);
        return script.countryRequests;
    }
    // Unix milliseconds shifted by the local zone's offset. tm_gmtoff counts seconds east of UTC,
    // so at UTC+1 the result lies 3,600,000 above the UTC value. The last-hit preference is
    // compared with this local form.
    static std::int64_t LocalNow() {
        const auto now = std::chrono::system_clock::now();
        const std::time_t t = std::chrono::system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&t, &local);
        return std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() +
               local.tm_gmtoff * 1000;
    }
    void PumpLookup() {
        // A failed ASSERT leaves only this helper; the calling test runs on to its own checks.
        ASSERT_TRUE(testsupport::pumpUntil(*rt, [] { return !VXCountryUtil::IsRequestInProgress(); }));
    }
};

TEST_F(CountryTest, TheFirstLookupStoresBothValuesInUpperCase) {
    Answer({{"country_code", "in"}, {"country_name", "India"}});
    EXPECT_EQ(VXCountryUtil::GetCountry(), "") << "nothing stored yet; a lookup starts";
    EXPECT_TRUE(VXCountryUtil::IsRequestInProgress());
    VXCountryUtil::Instance().Initialize(); // a second lookup while one runs brings nothing
    PumpLookup();
    EXPECT_EQ(Requests(), 1);
    EXPECT_EQ(VXCountryUtil::GetCountry(), "INDIA");
    EXPECT_EQ(VXCountryUtil::GetCountryCode(), "IN");
    EXPECT_NEAR(static_cast<double>(VXPlayerPref::GetLong(VXCountryUtil::KEY_LAST_SERVER_HIT)),
                static_cast<double>(LocalNow()), 60'000);
}

TEST_F(CountryTest, APartialOrFailedAnswerKeepsWhatWasStored) {
    VXPlayerPref::SetString(VXCountryUtil::KEY_COUNTRY_NAME, "FRANCE");
    // The empty code is what makes a lookup due here; a stored name alone is not enough to hold it
    // back.
    VXPlayerPref::SetString(VXCountryUtil::KEY_COUNTRY_CODE, "");
    VXPlayerPref::SetLong(VXCountryUtil::KEY_LAST_SERVER_HIT, 42);
    Answer({{"country_name", ""}, {"country_code", "fr"}});
    VXCountryUtil::Instance().Initialize();
    PumpLookup();
    EXPECT_EQ(VXCountryUtil::GetCountry(), "FRANCE");
    EXPECT_EQ(VXCountryUtil::GetCountryCode(), "FR");
    EXPECT_EQ(VXPlayerPref::GetLong(VXCountryUtil::KEY_LAST_SERVER_HIT), 42) << "only one value came";
    EXPECT_TRUE(logs.contains("country_name not present in header or value is null"));

    // With the server gone there is no response at all. The code is emptied again so that a lookup
    // starts, and the stored name must survive it.
    server.stop();
    VXPlayerPref::SetString(VXCountryUtil::KEY_COUNTRY_CODE, "");
    VXCountryUtil::Instance().Initialize();
    PumpLookup();
    EXPECT_EQ(VXCountryUtil::GetCountry(), "FRANCE");
    EXPECT_TRUE(logs.contains("VXCountryUtil.RequestForUserLocation()->>Response Headers are null"));
}

TEST_F(CountryTest, StoredValuesAreLookedUpAgainAfterTheRemoteNumberOfDays) {
    VXPlayerPref::SetString(VXCountryUtil::KEY_COUNTRY_NAME, "SPAIN");
    VXPlayerPref::SetString(VXCountryUtil::KEY_COUNTRY_CODE, "ES");
    Answer({{"country_code", "pt"}, {"country_name", "portugal"}});
    struct Case {
        const char* days;
        std::int64_t hoursAgo;
        bool refresh;
    };
    // 1.5 days are 36 hours, so a hit 37 hours ago is looked up again and one 35 hours ago is not.
    // Zero, negative, missing or non-numeric days turn the refresh off, and a hit 100 hours in the
    // future is not due.
    const Case cases[] = {{"1.5", 37, true}, {"1.5", 35, false}, {"0", 1000, false}, {"-2", 1000, false},
                          {nullptr, 1000, false}, {"soon", 1000, false}, {"1.5", -100, false}};
    for (const Case& c : cases) {
        json shipped = BaseDocument(0, 0);
        if (c.days) shipped["gameVariables"] = {{"VX_COUNTRY_SERVER_REFRESH_DAYS", c.days}};
        ShipDocument(shipped);
        Launch();
        // Offline, the start takes the day count from the document just shipped; the network
        // returns only for the lookup under test.
        engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
        ASSERT_TRUE(InitializeAndWait());
        // A refreshing case leaves PORTUGAL behind, so the name is put back for each case.
        VXPlayerPref::SetString(VXCountryUtil::KEY_COUNTRY_NAME, "SPAIN");
        VXPlayerPref::SetLong(VXCountryUtil::KEY_LAST_SERVER_HIT, LocalNow() - c.hoursAgo * 3'600'000);
        engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaLocalArea);
        // The request counter runs on across launches, so a case is judged by the difference.
        const int before = Requests();
        VXCountryUtil::Instance().Initialize();
        PumpLookup();
        EXPECT_EQ(Requests() - before, c.refresh ? 1 : 0) << (c.days ? c.days : "missing") << " " << c.hoursAgo;
        EXPECT_EQ(VXCountryUtil::GetCountry(), c.refresh ? "PORTUGAL" : "SPAIN") << (c.days ? c.days : "missing");
    }
}

} // namespace
} // namespace remoteconfig
