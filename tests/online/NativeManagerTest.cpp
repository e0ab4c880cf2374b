#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../ads/AdsTestSupport.h"
#include "core/Data/DataManager.h"
#include "core/Data/DataTables.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "online/NativeManager.h"
#include "online/ShareSettings.h"

using adstest::AdsTest;
using Sheet = platform::DesktopShareSheet;

namespace {

std::string Text(const Sheet::Intent& intent, const char* extra) {
    auto it = intent.extras.find(extra);
    const std::string* text = it == intent.extras.end() ? nullptr : std::get_if<std::string>(&it->second);
    return text ? *text : "<none>";
}

} // namespace

class NativeShare : public AdsTest {
protected:
    NativeShare() {
        // The share settings are shared by the whole process. The original is kept so that the
        // destructor can put it back, or the test link would carry over into later tests.
        original = ShareSettings::Get();
        ShareSettings changed = original;
        changed.shareLink = "https://store.test/app/runner";
        ShareSettings::Set(changed);
        engine::GameObject& object = engine::GameObject::create("DataManager");
        data = &object.addComponent<DataManager>();
        data->m_datahandler = DataTables::LoadDataHandler();
        // One frame lets the new component start before a test uses it.
        Step(1);
    }
    ~NativeShare() override { ShareSettings::Set(original); }

    platform::DesktopShareSheet& sheet() { return services().desktopShareSheet(); }
    std::string Picture() const { return engine::Application::persistentDataPath() + "/Scrshot.png"; }

    ShareSettings original;
    DataManager* data = nullptr;
};

TEST_F(NativeShare, TheBragTextPutsTheScoreBetweenTheFixedTextsAndEndsWithTheLinkAndABlank) {
    EXPECT_EQ(NativeManager::ShareMessage(1234),
              "check out this Amazing Little Duravek game ! I Just ran 1234 meters, can you beat me ? "
              "https://store.test/app/runner ");
}

TEST_F(NativeShare, TheRunBragCapturesTheScreenAndAttachesThePictureThroughTheFileProvider) {
    // The fraction shows that the text carries whole metres: 1234.4 is expected to read as 1234.
    data->score = 1234.4f;
    NativeManager::NativeAndroidShare();

    EXPECT_EQ(services().desktopScreenCapture().calls().last("captureScreenshot")->args,
              std::vector<std::string>{Picture()});
    std::ifstream picture(Picture(), std::ios::binary);
    // The first four bytes of a PNG file are 0x89 and the letters PNG, enough to tell that a
    // picture was written and not an empty file.
    std::string magic(4, '\0');
    picture.read(magic.data(), 4);
    EXPECT_EQ(magic, "\x89PNG") << "the desktop writes a blank picture";
    ASSERT_EQ(sheet().started().size(), 1u);
    const Sheet::Intent& intent = sheet().started()[0];
    EXPECT_EQ(intent.action, Sheet::ACTION_SEND);
    EXPECT_EQ(intent.type, "image/*");
    EXPECT_EQ(Text(intent, Sheet::EXTRA_SUBJECT), "Little Duravek");
    EXPECT_EQ(Text(intent, Sheet::EXTRA_TITLE), "Little Duravek");
    EXPECT_EQ(Text(intent, Sheet::EXTRA_TEXT), NativeManager::ShareMessage(1234));
    auto stream = intent.extras.find(Sheet::EXTRA_STREAM);
    ASSERT_NE(stream, intent.extras.end());
    const auto* address = std::get_if<platform::NativeObject>(&stream->second);
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->id,
              "content://" + engine::Application::identifier() + ".fileprovider/files/Scrshot.png");
    // Masked because other flags may be set too. Without the read grant the receiving app could
    // not open the content address.
    EXPECT_EQ(intent.flags & Sheet::FLAG_GRANT_READ_URI_PERMISSION, Sheet::FLAG_GRANT_READ_URI_PERMISSION);
    EXPECT_TRUE(logs.contains("File exist : True"));
    EXPECT_EQ(services().bridge().callCount(Sheet::uriClass, "fromFile"), 0u)
        << "a plain file address is refused by other apps";
}

TEST_F(NativeShare, WithoutThePictureTheTextsGoAlone) {
    services().desktopScreenCapture().setWritesFile(false);
    // A picture left from an earlier capture would be found and attached, so it is removed as well
    // as not written anew.
    std::filesystem::remove(Picture());
    NativeManager::NativeAndroidShare();

    ASSERT_EQ(sheet().started().size(), 1u);
    const Sheet::Intent& intent = sheet().started()[0];
    EXPECT_EQ(intent.extras.count(Sheet::EXTRA_STREAM), 0u);
    // With no address attached there is nothing to grant access to, so no flag is set.
    EXPECT_EQ(intent.flags, 0);
    EXPECT_EQ(Text(intent, Sheet::EXTRA_TEXT), NativeManager::ShareMessage(0));
    EXPECT_TRUE(logs.contains("File exist : False"));
    EXPECT_EQ(services().bridge().callCount(Sheet::fileProviderClass, "getUriForFile"), 0u);
}
