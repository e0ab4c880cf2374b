// The weekly challenge's client against a loopback service that checks the signature, and a picture
// host: the form sent, the reply walked into the tables, the pictures into their slots.
#include <gtest/gtest.h>
#include <openssl/hmac.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Data/DataManager.h"
#include "core/Data/DataManagerSettings.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "online/FacebookSDKManager.h"
#include "online/FacebookUserData.h"
#include "online/SocialManager.h"
#include "online/WWWRequest.h"
#include "online/WeeklyChallengeSettings.h"
#include "support/ShippedData.h"
#include "support/TestHttpServer.h"

namespace {

using F = FacebookUserData;

// The loopback service computes its signature here with OpenSSL and never calls
// DataManager::CreateSignature, so a mistake in the game's own signing shows up as a mismatch.
std::string hmacMd5Hex(const std::string& key, const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_md5(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length);
    std::string hex;
    // Two hex digits and the terminating null for each byte. MD5 gives 16 bytes, so the text is 32
    // characters long.
    char two[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

// A 2 by 2 picture of four channels needs 2 * 2 * 4 = 16 bytes, hence the vector's size. Its width
// of 2 also tells a decoded download from the placeholder, which is 8 wide.
std::string png() {
    engine::Texture2D picture(2, 2, engine::TextureFormat::RGBA32, false);
    picture.setPixels(std::vector<std::uint8_t>(16, 200), 2, 2, 4);
    const std::vector<std::uint8_t> bytes = picture.encodeToPNG();
    return {bytes.begin(), bytes.end()};
}

// Shared between the test and the server's handler: the test sets the reply and reads the forms,
// the handler does the reverse. Both hold the mutex while they touch it.
struct Script {
    std::mutex mutex;
    int status = 200;
    std::string reply = "{}";
    double delay = 0;
    // What each form carried, in order of arrival.
    std::vector<std::vector<std::pair<std::string, std::string>>> forms;
    // Runs parallel to forms: both get one entry under the same lock, so index i speaks of the
    // same request in each.
    std::vector<bool> signed_;
};

class WeeklyChallengeClient : public ::testing::Test {
protected:
    WeeklyChallengeClient() : rt(testsupport::shippedSettings()) {
        // Taken once and captured by value, so a test that swaps the key in DataManagerSettings
        // does not change what the service checks against.
        const std::string key = DataManagerSettings::Get().signatureKey;
        server.server().Post(
            SocialManager::RequestPath, [this, key](const httplib::Request& req, httplib::Response& res) {
                std::vector<std::pair<std::string, std::string>> form;
                // The fields are looked up in this fixed order, so the recorded form always lists
                // "data" before "auth". The order they were really sent in is checked on the raw
                // body below.
                for (const char* field : {"data", "auth"})
                    if (req.has_param(field)) form.emplace_back(field, req.get_param_value(field));
                int status = 200;
                std::string reply;
                double delay = 0;
                {
                    std::lock_guard lock(script.mutex);
                    script.forms.push_back(form);
                    // True only when the raw body begins with "data=", has "&auth=" later on, and
                    // the signature matches. The HMAC is taken over the parameter after form
                    // decoding, so the client has to sign the plain JSON and not its escaped form.
                    script.signed_.push_back(
                        req.has_param("data") && req.has_param("auth") && req.body.find("data=") == 0 &&
                        req.body.find("&auth=") != std::string::npos &&
                        hmacMd5Hex(key, req.get_param_value("data")) == req.get_param_value("auth"));
                    // The answer is copied out under the lock and the wait comes after it is
                    // released. Sleeping with the lock held would block Forms() in the test thread
                    // for the whole delay.
                    status = script.status;
                    reply = script.reply;
                    delay = script.delay;
                }
                if (delay > 0) server.sleepFor(delay);
                res.set_header("Connection", "close");
                res.status = status;
                res.set_content(reply, "application/json");
            });
        const std::string picture = png();
        pictures.server().Get(
            "/pic/(.*)", [this, picture](const httplib::Request& req, httplib::Response& res) {
                res.set_header("Connection", "close");
                const std::string name = req.matches[1];
                // The last part of the path picks the behaviour: "missing" gives a 404, "slow"
                // answers after a second, "text" sends bytes that are no picture under an image
                // content type, and any other name gets the real picture.
                if (name == "missing") {
                    res.status = 404;
                    return;
                }
                if (name == "slow") pictures.sleepFor(1.0);
                res.set_content(name == "text" ? std::string("not a picture") : picture, "image/png");
            });
        EXPECT_TRUE(server.start());
        EXPECT_TRUE(pictures.start());
        WeeklyChallengeSettings settings;
        settings.baseUrl = server.url();
        WeeklyChallengeSettings::Set(settings);
        data = &engine::GameObject::create("DataManager").addComponent<DataManager>();
        engine::GameObject::create("FacebookSDKManager").addComponent<FacebookSDKManager>();
        social = &engine::GameObject::create("SocialManager").addComponent<SocialManager>();
        // Tests compare slots with this very pointer to tell that a download was replaced by the
        // placeholder.
        social->defaultProfilePic = std::make_shared<engine::Texture>("placeholder", 8, 8);
    }
    // The settings are static and outlive the fixture, so the loopback address has to be taken out
    // again or it would carry over into the next test.
    ~WeeklyChallengeClient() override { WeeklyChallengeSettings::Set(builtIn); }

    // Stays in force for every later request until it is called again. The defaults restore status
    // 200 and no delay, so a test need not undo an earlier error.
    void Answer(std::string reply, int status = 200, double delay = 0) {
        std::lock_guard lock(script.mutex);
        script.reply = std::move(reply);
        script.status = status;
        script.delay = delay;
    }
    size_t Forms() {
        std::lock_guard lock(script.mutex);
        return script.forms.size();
    }
    std::string Pic(const std::string& name) const { return pictures.url("/pic/" + name); }
    // Asks, then steps until the reply has been walked and both lists' pictures handled.
    bool Ask(double budget = 10) {
        // Counting the forms first makes the wait depend on this request. Flags still set from an
        // earlier Ask in the same test cannot end it before the new form has arrived.
        const size_t before = Forms();
        holder->startRoutine(social->GetWeeklyChallengeData());
        return testsupport::pumpUntil(
            rt,
            [&] {
                // The picture flag of a list is waited for only when that list has entries. A
                // reply without "Players" leaves the count at 0 and passes on the walk alone.
                return Forms() > before && social->isWeeklyChallengeParsingDone &&
                       (F::playersCount_WC == 0 || social->PlayerPicsLoaded_WC) &&
                       (F::WinnersCount_WC == 0 || social->WinnerPicsLoaded_WC);
            },
            budget);
    }

    // Initialised before the constructor's body puts the loopback address in place, so it holds
    // the settings as they were before the test.
    const WeeklyChallengeSettings builtIn = WeeklyChallengeSettings::Get();
    engine::Runtime rt;
    // Declared ahead of the servers, so it is destroyed after them. Their handlers lock its mutex
    // and write to its vectors.
    Script script;
    testsupport::TestHttpServer server;
    testsupport::TestHttpServer pictures;
    DataManager* data = nullptr;
    SocialManager* social = nullptr;
    // The screen manager starts the request as a routine of its own.
    engine::Component* holder = &engine::GameObject::create("Screens").addComponent<engine::Component>();
};

// The id makes a round trip: the first form carries "0", the reply's 321 is stored under
// PlayerIDKey, and the second form reads it back as "321". The second reply is empty and leaves
// the name and the login state of the first.
TEST_F(WeeklyChallengeClient, TheFirstRequestSendsIdZeroAndTheNextTheIdTheServiceGave) {
    Answer(R"({"id": 321, "name": "Me", "status": true})");
    ASSERT_TRUE(Ask());
    Answer("{}");
    ASSERT_TRUE(Ask());
    // Held to the end of the test because the forms are read directly. Calling Forms() or Ask()
    // from here on would lock the same non-recursive mutex again.
    std::lock_guard lock(script.mutex);
    ASSERT_EQ(script.forms.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(script.forms[i].size(), 2u);
        EXPECT_TRUE(script.signed_[i]) << "\"data\" then \"auth\", the service's own signature";
    }
    // Compared as text, so the order of the members, the lack of spaces and the id being a string
    // all count.
    EXPECT_EQ(script.forms[0][0].second, R"({"id":"0","accessToken":"","lang":"en"})");
    EXPECT_EQ(script.forms[1][0].second, R"({"id":"321","accessToken":"","lang":"en"})");
    EXPECT_EQ(engine::Prefs::getFloat(SocialManager::PlayerIDKey, 0), 321.0f);
    EXPECT_EQ(F::UserName, "Me");
    EXPECT_TRUE(F::isLoggedin);
}

// The id is kept as a float but must go out as plain digits. Six-digit default formatting would
// turn 1234567 into 1.23457e+06. The largest case, 12345678, is below 2^24 = 16777216, up to which
// a float holds each whole number exactly.
TEST_F(WeeklyChallengeClient, TheStoredIdGoesOutAsAWholeNumber) {
    const struct {
        float stored;
        const char* sent;
    } cases[] = {{0, "0"}, {321, "321"}, {1234567, "1234567"}, {9999999, "9999999"}, {12345678, "12345678"}};
    for (const auto& c : cases) {
        engine::Prefs::setFloat(SocialManager::PlayerIDKey, c.stored);
        EXPECT_EQ(SocialManager::StoredPlayerID(), c.sent);
        EXPECT_EQ(nlohmann::json::parse(SocialManager::RequestData())["id"], c.sent);
    }
}

TEST_F(WeeklyChallengeClient, TheSignatureIsHmacMd5OfTheDataWithTheDeployedKey) {
    const DataManagerSettings kept = DataManagerSettings::Get();
    DataManagerSettings jefe = kept;
    jefe.signatureKey = "Jefe";
    DataManagerSettings::Set(jefe);
    // RFC 2202, test case 2.
    EXPECT_EQ(DataManager::CreateSignature("what do ya want for nothing?"),
              "750c783e6ab0b503eaa86e310a5db738");
    // The check above is an EXPECT, which does not leave the test on failure, so the kept key is
    // put back either way.
    DataManagerSettings::Set(kept);
}

// With neither "Players" nor "LastWeeksWinner" in the reply, both counts must be 0 for Ask to
// finish without any picture flag. The 50 points are below the best score of 100, so that score
// stays.
TEST_F(WeeklyChallengeClient, OwnMembersOnlyGiveTwoEmptyListsThatAreReady) {
    data->setHighScore(100);
    Answer(R"({"id": 5, "name": "Me", "picture": "http://x.invalid/me.png", "points": 50, "rank": 9,
              "status": false})");
    ASSERT_TRUE(Ask());
    EXPECT_EQ(F::playersCount_WC, 0);
    EXPECT_EQ(F::WinnersCount_WC, 0);
    EXPECT_EQ(F::UserPic, "http://x.invalid/me.png");
    EXPECT_EQ(F::Playerpoints, 50.0f);
    EXPECT_FALSE(F::isLoggedin);
    EXPECT_EQ(data->getHighScore(), 100);
}

// The best score only ever moves up: 800 becomes 900, while 950 is above the service's 900 and
// stays.
TEST_F(WeeklyChallengeClient, OwnPointsAboveTheBestScoreRaiseIt) {
    const struct { int best, after; } cases[] = {{800, 900}, {950, 950}};
    for (const auto& c : cases) {
        data->setHighScore(c.best);
        Answer(R"({"points": 900})");
        ASSERT_TRUE(Ask());
        EXPECT_EQ(data->getHighScore(), c.after) << "best " << c.best;
    }
}

// The three pictures take three ways: one decodes, one is a 404 and one arrives but does not
// decode. The counter must still reach 3, because a failed picture that was not counted would keep
// the list from ever being ready.
TEST_F(WeeklyChallengeClient, ThreePlayersAndNoWinnersWithTheirPicturesHandled) {
    Answer(R"({"id": 7, "Players": [
        {"id": 70, "rank": 1, "name": "Ann", "picture": ")" +
           Pic("a.png") + R"(", "points": 3000},
        {"rank": 2, "name": "Bo", "picture": ")" +
           Pic("missing") + R"(", "points": 2000},
        {"rank": 3, "name": "Cy", "picture": ")" +
           Pic("text") + R"(", "points": 1000}],
        "LastWeeksWinner": []})");
    ASSERT_TRUE(Ask());
    ASSERT_EQ(F::playersCount_WC, 3);
    EXPECT_EQ(F::WinnersCount_WC, 0);
    EXPECT_EQ(F::PlayerID, 7.0f) << "an entry's id is not the player's";
    const char* names[] = {"Ann", "Bo", "Cy"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(F::playerName_WC[i], names[i]);
        EXPECT_EQ(F::playerRank_WC[i], i + 1);
        // The scores fall by 1000 a row: 3000, 2000, 1000. A value written to the wrong index
        // shows up here.
        EXPECT_EQ(F::playerScore_WC[i], 3000 - 1000 * i);
    }
    EXPECT_EQ(social->playerProfilePiCounter_WC, 3);
    ASSERT_TRUE(social->playersProfilePics_WC[0]);
    EXPECT_NE(social->playersProfilePics_WC[0], social->defaultProfilePic) << "the picture that decoded";
    EXPECT_EQ(social->playersProfilePics_WC[0]->width(), 2);
    EXPECT_EQ(social->playersProfilePics_WC[1], social->defaultProfilePic) << "404";
    EXPECT_EQ(social->playersProfilePics_WC[2], social->defaultProfilePic) << "not a picture";
}

// The picture takes a second to come, so Ask passes only if the winners' flag waits for the
// download. The score 4200.7 is cut to 4200, where rounding would give 4201.
TEST_F(WeeklyChallengeClient, AWinnerWithHisWeekAndASlowPicture) {
    Answer(R"({"Players": [], "LastWeeksWinner": [{"rank": 1, "name": "Dee", "picture": ")" + Pic("slow") +
           R"(", "StartDate": "2026-12-14", "EndDate": "2026-12-20", "points": 4200.7}]})");
    ASSERT_TRUE(Ask());
    ASSERT_EQ(F::WinnersCount_WC, 1);
    EXPECT_EQ(F::winnerName_WC[0], "Dee");
    EXPECT_EQ(F::winnerStartWeek_WC[0], "2026-12-14");
    EXPECT_EQ(F::winnerEndWeek_WC[0], "2026-12-20");
    EXPECT_EQ(F::winnerScore_WC[0], 4200);
    EXPECT_EQ(F::winnersPic_WC[0], Pic("slow"));
    ASSERT_TRUE(social->winnersProfilePics_WC[0]);
    EXPECT_NE(social->winnersProfilePics_WC[0], social->defaultProfilePic);
}

// The entries run from P0 to P20. The first twenty fill slots 0 to 19, so the last name kept is
// P19 and P20 is dropped with a single log line. None has a picture, yet the list must still be
// reported as loaded.
TEST_F(WeeklyChallengeClient, AListOfTwentyOneKeepsTwentyAndAnEntryWithoutPictureCountsAsHandled) {
    std::string players;
    for (int i = 0; i < 21; ++i)
        players += std::string(i ? "," : "") + R"({"rank": )" + std::to_string(i + 1) + R"(, "name": "P)" +
                   std::to_string(i) + R"(", "points": )" + std::to_string(100 - i) + "}";
    Answer(R"({"Players": [)" + players + R"(], "LastWeeksWinner": [{"name": "W", "points": null}]})");
    engine::LogCapture log;
    ASSERT_TRUE(Ask());
    EXPECT_EQ(F::playersCount_WC, 20);
    EXPECT_EQ(F::playerName_WC[19], "P19");
    EXPECT_TRUE(social->PlayerPicsLoaded_WC);
    EXPECT_EQ(social->playersProfilePics_WC[5], social->defaultProfilePic);
    EXPECT_EQ(log.count("more than 20 entries"), 1u);
    EXPECT_EQ(F::WinnersCount_WC, 0) << "a null closes nothing";
    EXPECT_TRUE(log.contains("NULL"));
    // The name is written to its slot as soon as it is met, while the count moves only when
    // "points" brings a number. So slot 0 holds "W" although the count of winners is 0.
    EXPECT_EQ(F::winnerName_WC[0], "W");
}

TEST_F(WeeklyChallengeClient, AFailedOrMalformedReplyLeavesTheWalkUndone) {
    // The third reply is well-formed JSON, 5000 arrays inside one another, and is refused for its
    // depth alone. The second is cut off inside the list.
    const struct {
        const char* what;
        int status;
        std::string reply;
        const char* logged;
    } cases[] = {{"an error status", 500, "{}", "WWW Error: "},
                 {"malformed", 200, R"({"Players": [)", "reply is refused"},
                 {"too deep", 200, std::string(5000, '[') + std::string(5000, ']'), "reply is refused"}};
    for (const auto& c : cases) {
        Answer(c.reply, c.status);
        engine::LogCapture log;
        // Started by hand, since Ask waits for the walk to finish and would use up its whole
        // budget on a reply that is refused.
        holder->startRoutine(social->GetWeeklyChallengeData());
        EXPECT_TRUE(testsupport::pumpUntil(
            rt, [&] { return log.contains(c.logged); }, 5))
            << c.what;
        // A few more frames after the log line, so that a walk started in spite of the error would
        // have time to set the flag.
        for (int i = 0; i < 5; ++i) rt.step(0.1);
        EXPECT_FALSE(social->isWeeklyChallengeParsingDone) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what << "\n" << log.text();
    }
    // The answer comes a second late and follows three failures, so this also shows that a failed
    // request does not block the next one.
    Answer(R"({"Players": [{"name": "Late", "points": 1}]})", 200, 1.0);
    ASSERT_TRUE(Ask()) << "a late answer is still walked";
    EXPECT_EQ(F::playerName_WC[0], "Late");
}

TEST_F(WeeklyChallengeClient, NobodyAnsweringIsLogged) {
    // Nothing answers on this port, so the request fails at the connection and not with an HTTP
    // status.
    testsupport::RefusingPort nobody;
    WeeklyChallengeSettings settings;
    settings.baseUrl = "http://127.0.0.1:" + std::to_string(nobody.port());
    WeeklyChallengeSettings::Set(settings);
    engine::LogCapture log;
    holder->startRoutine(social->GetWeeklyChallengeData());
    EXPECT_TRUE(testsupport::pumpUntil(
        rt, [&] { return log.contains("WWW Error: "); }, 5));
    EXPECT_FALSE(social->isWeeklyChallengeParsingDone);
}

} // namespace

namespace {

// An entry is closed by its "points". Ann's is, so the count is 1. The 2000 entries after her have
// only a picture and never move the count on, so they all fall on the same open slot and may start
// one download between them.
TEST_F(WeeklyChallengeClient, ALargeReplyOrAnEntryThatNeverClosesStartsNoFlood) {
    // Thousands of entries without "points": one entry, one download.
    std::string open;
    for (int i = 0; i < 2000; ++i)
        open += std::string(i ? "," : "") + R"({"picture": ")" + Pic("a.png") + R"("})";
    Answer(R"({"Players": [{"name": "Ann", "picture": ")" + Pic("a.png") + R"(", "points": 5}, )" + open +
           "]}");
    const int before = pictures.handled();
    ASSERT_TRUE(Ask());
    // Two more seconds of game time let surplus downloads reach the picture host before its
    // requests are counted.
    for (int i = 0; i < 20; ++i) rt.step(0.1);
    EXPECT_EQ(F::playersCount_WC, 1);
    EXPECT_EQ(pictures.handled() - before, 2) << "Ann's, and one for the entry left open";
    // Only the picture of the closed entry is counted. The download for the open one must not push
    // the counter past the number of players.
    EXPECT_EQ(social->playerProfilePiCounter_WC, 1);

    engine::LogCapture log;
    // 2u << 20 is 2097152, so the name alone is 2 MiB long. The reply is valid JSON and is turned
    // down for its size, before any walk.
    Answer("{\"name\": \"" + std::string(2u << 20, 'x') + "\"}");
    holder->startRoutine(social->GetWeeklyChallengeData());
    EXPECT_TRUE(testsupport::pumpUntil(rt, [&] { return log.contains("larger than"); }));
    EXPECT_FALSE(social->isWeeklyChallengeParsingDone);
}

} // namespace

namespace {

// A root object with a WWWRequest must survive the change from scene One to scene Two. The child
// must not, since keeping it would mean keeping the UI object above it, and the component logs
// that case instead.
TEST(WWWRequestIndicator, ARootIndicatorOutlivesASceneLoadAndAChildStaysWithItsScene) {
    engine::RuntimeSettings settings;
    settings.sceneLoadSeconds = 0;
    engine::Runtime rt(settings);
    rt.registerScene("One", [](engine::Scene&) {
        engine::GameObject::create("Indicator").addComponent<WWWRequest>();
        engine::GameObject& ui = engine::GameObject::create("UI");
        engine::GameObject& child = engine::GameObject::create("ChildIndicator");
        // Parented before the component is added, so the object is no longer a root when
        // WWWRequest arrives on it.
        child.transform().setParent(&ui.transform());
        child.addComponent<WWWRequest>();
    });
    rt.registerScene("Two", [](engine::Scene&) {});
    engine::LogCapture log;
    rt.loadScene("One");
    for (int i = 0; i < 3; ++i) rt.step(0.1);
    EXPECT_TRUE(log.contains("ChildIndicator is not a root object"));
    rt.loadScene("Two");
    for (int i = 0; i < 3; ++i) rt.step(0.1);
    EXPECT_NE(engine::GameObject::find("Indicator"), nullptr);
    EXPECT_EQ(engine::GameObject::find("UI"), nullptr) << "the interface is not kept for the child's sake";
}

} // namespace
