// Account deletion: the switch, the record as the deactivation page receives it (decrypted from the
// opened address), the Facebook identity, and the records that are never sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "ads/DeleteAccount/AccountInfo.h"
#include "ads/DeleteAccount/DataToSend.h"
#include "ads/DeleteAccount/DeleteAccountClass.h"
#include "ads/DeleteAccount/DevData.h"
#include "services/DeviceInfo/DesktopDeviceUtility.h"
#include "services/DeviceInfo/DeviceInfoAndroid.h"
#include "services/PluginsManager.h"
#include "services/Utils/CryptoUtil.h"

using adstest::AdsTest;
using namespace VX::DeleteAccount;

namespace {

// Everything after this prefix is the encrypted record, which Received cuts off and decrypts.
constexpr const char* kPage = "http://127.0.0.1/deactivateAccount/?data=";

// Undoes query escaping: "%2B" becomes '+', while a bare '+' becomes a space. An escape cut short
// at the end of the text, such as "%2", is copied as it stands.
std::string PercentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// The exact text of a record, so key order and the empty fields are compared as well. Only the
// Facebook id, its token and the environment vary; the other values repeat what the fixture sets
// up.
std::string Golden(const std::string& facebook, const std::string& token, const std::string& env) {
    return R"({"devData":{"UserManagementData":{},"Facebook":")" + facebook + R"(","FacebookToken":")" +
           token +
           R"(","Apple":"","AppleToken":"","GameCenter":"","GameCenterToken":"","GPGS":"","GPGSToken":""},)"
           R"("gameName":"Runner","buildVersion":"3.1","gameId":"runner-android-0001","deviceId":"device-7",)"
           R"("env":")" +
           env + R"("})";
}

} // namespace

// Gives each test a device with an id, a started plugin manager and the deletion switch turned on;
// tests then change just the part they examine.
class AccountDeletion : public AdsTest {
protected:
    // The plugin manager's fields are static and outlive the test, so their values are saved here
    // before Prepare overwrites them, and the destructor puts them back.
    AccountDeletion() : wasInitialised(PluginsManager::hasInitilized), gameId(PluginsManager::gameId) {
        const std::filesystem::path config = "MorvantaGamesData/vx_plugins_config_info/vx_game_info.json";
        // copy_file does not create folders, so the parent has to exist first.
        std::filesystem::create_directories((root / "data" / config).parent_path());
        std::filesystem::copy_file(std::filesystem::path(RUNNER_SOURCE_DIR) / "data" / config,
                                   root / "data" / config);
        Prepare("device-7");
    }
    // The device reads its ids once, when its information provider is installed.
    void Prepare(const std::string& deviceId) {
        // Both ids must be set before Initialize reads them. A test that needs another id calls
        // Prepare again, since changing the fields alone would come too late.
        DesktopDeviceUtility& device = DesktopDeviceUtility::Install();
        device.androidId = deviceId;
        device.vendorId = deviceId;
        device.buildVersion = "3.1";
        DeviceInfoAndroid::Initialize();
        PluginsManager::hasInitilized = true;
        PluginsManager::gameId = "runner-android-0001";
        SetGameVariables({{AccountInfo::ENABLE_VARIABLE, "true"}});
    }
    ~AccountDeletion() override {
        PluginsManager::hasInitilized = wasInitialised;
        PluginsManager::gameId = gameId;
    }

    const std::vector<std::string>& Opened() { return services().desktopUrls().opened(); }
    // The record as the page decrypts it from the last opened address.
    std::string Received() {
        // back() needs at least one opened address, so tests assert that before calling this.
        const std::string& url = Opened().back();
        EXPECT_TRUE(url.starts_with(kPage)) << url;
        const std::string query = url.substr(std::string(kPage).size());
        EXPECT_EQ(query.find_first_of("+/="), std::string::npos) << "Base64's own characters are escaped";
        // The first 16 characters are enough to find the record in the log, even if only its start
        // had been written.
        EXPECT_FALSE(logs.contains(query.substr(0, 16))) << "the opened address is never logged";
        // A failed decryption becomes a marker text, so the comparison fails with a readable
        // message.
        return CryptoUtil::DecryptData(PercentDecoded(query)).value_or("<undecryptable>");
    }

    bool wasInitialised;
    std::string gameId;
};

TEST_F(AccountDeletion, TheSwitchReadsTrueInAnyCaseOrExactlyOne) {
    struct Case {
        std::optional<std::string> value;
        bool enabled;
    };
    // " 1" shows that spaces are not trimmed, and "yes" that other affirmative words do not count.
    // The empty text and the missing variable are separate cases, both off.
    for (const Case& c :
         {Case{"TRUE", true}, Case{"True", true}, Case{"true", true}, Case{"1", true}, Case{"yes", false},
          Case{" 1", false}, Case{"0", false}, Case{"", false}, Case{std::nullopt, false}}) {
        SCOPED_TRACE(c.value.value_or("<missing>"));
        if (c.value)
            SetGameVariables({{AccountInfo::ENABLE_VARIABLE, *c.value}});
        else
            SetGameVariables({});
        EXPECT_EQ(AccountInfo::IsEnabled(), c.enabled);
    }
    // The switch goes back on first, so that the false below can come only from hasInitilized.
    SetGameVariables({{AccountInfo::ENABLE_VARIABLE, "true"}});
    PluginsManager::hasInitilized = false;
    EXPECT_FALSE(AccountInfo::IsEnabled()) << "not before the service layer has started";
}

TEST_F(AccountDeletion, TheRecordLoggedOutInEachBuild) {
    // Both builds run in one test, so the opened addresses add up and Received reads the newest.
    // The debug build must send "Dev", the release build "Prod".
    for (const bool debugBuild : {true, false}) {
        SCOPED_TRACE(debugBuild ? "debug build" : "release build");
        rt->settings().debugBuild = debugBuild;
        DeleteAccountClass::OnDeleteAccountPressed();
        ASSERT_FALSE(Opened().empty());
        EXPECT_EQ(Received(), Golden("", "", debugBuild ? "Dev" : "Prod"));
    }
    // Two presses, two addresses: each press opens exactly one.
    EXPECT_EQ(Opened().size(), 2u);
    EXPECT_TRUE(logs.contains(" >> OnDeleteAccountPressed >> before send data"));
}

TEST_F(AccountDeletion, TheRecordLoggedInCarriesThePlatformsIdAndToken) {
    platform::DesktopSocialSdk& social = services().desktopSocial();
    social.setPlayer({"42", "Ada"});
    social.init(nullptr, nullptr);
    // A login fails until init's answer has been delivered, hence a step between the two and
    // another before the login state is checked.
    Step(1);
    social.logInWithReadPermissions({"user_friends"}, nullptr);
    Step(1);
    // Stops here if the login did not take, since the record would then lack the id and token for
    // a different reason.
    ASSERT_TRUE(social.isLoggedIn());
    rt->settings().debugBuild = true;

    DeleteAccountClass::OnDeleteAccountPressed();
    ASSERT_EQ(Opened().size(), 1u);
    // The desktop SDK builds its token from the player's id, so player 42 has "desktop-token-42".
    EXPECT_EQ(Received(), Golden("42", "desktop-token-42", "Dev"));
    EXPECT_TRUE(logs.contains(" >> GoToDeleteAcount >> FB =True"));
}

TEST_F(AccountDeletion, NothingIsOpenedWhenDisabledOrWithoutADeviceIdAndTheRecordIsAlwaysDisposed) {
    SetGameVariables({{AccountInfo::ENABLE_VARIABLE, "0"}});
    DeleteAccountClass::OnDeleteAccountPressed();
    EXPECT_TRUE(logs.contains("Account deletion is not enabled."));
    EXPECT_TRUE(Opened().empty());

    Launch();
    // Prepare also turns the switch back on, which leaves the empty device id as the reason that
    // nothing opens.
    Prepare("");
    DataToSend record(DataToSend::Environment::Prod);
    EXPECT_FALSE(record.IsValid());
    // The record is invalid and is not sent, yet SendData still disposes it, as the nulls checked
    // at the end show. A null record must be accepted too.
    AccountInfo::SendData(&record);
    AccountInfo::SendData(nullptr);
    DeleteAccountClass::OnDeleteAccountPressed();
    EXPECT_TRUE(Opened().empty());
    // Disposal leaves every key in place with a null value, including the environment given to the
    // constructor.
    EXPECT_EQ(
        record.ToJsonText(),
        R"({"devData":null,"gameName":null,"buildVersion":null,"gameId":null,"deviceId":null,"env":null})");
}

TEST_F(AccountDeletion, UserManagementIdsAreAddedByServiceNameAndDisposedWithTheFacebookTexts) {
    DevData data;
    // Of these four calls one entry remains: the second Playfab id replaces the first, and the
    // None service and the empty id are both ignored.
    data.AddUserManagementData(DevData::UserManagement::Playfab, "pf-1");
    data.AddUserManagementData(DevData::UserManagement::Playfab, "pf-2");
    data.AddUserManagementData(DevData::UserManagement::None, "none");
    data.AddUserManagementData(DevData::UserManagement::Custom, "");
    data.Facebook = "42";
    data.GameCenter = "gc";
    EXPECT_EQ(data.ToJsonObject()["UserManagementData"].dump(), R"({"Playfab":"pf-2"})");
    data.Dispose();
    const auto disposed = data.ToJsonObject();
    // The disposed table is null, unlike the {} that Golden expects from a live record without
    // ids. The Facebook text becomes empty rather than null.
    EXPECT_TRUE(disposed["UserManagementData"].is_null());
    EXPECT_EQ(disposed["Facebook"], "");
    EXPECT_EQ(disposed["GameCenter"], "gc") << "only the table and the Facebook and Apple texts go";
}
