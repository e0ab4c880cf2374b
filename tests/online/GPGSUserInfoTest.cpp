/*
 * Checks how a user record is written as JSON: members come in a fixed order whatever order they
 * were set in, and absent ones are left out unless the settings keep them as null. Serialize
 * returns an optional text, and ToString turns a missing one into an empty string.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "online/GPGSUserInfo.h"
#include "services/Utils/Debug.h"

using VXPlugins::GPGSUserInfo;

TEST(GPGSUserInfo, WritesCompactJsonInMemberOrderLeavingAbsentMembersOut) {
    GPGSUserInfo info;
    EXPECT_EQ(info.ToString(), "{}");
    info.idToken = "t-9";
    info.displayName = "Asha";
    info.id = "";
    EXPECT_EQ(info.ToString(), R"({"displayName":"Asha","id":"","idToken":"t-9"})")
        << "an empty text is present";
    EXPECT_EQ(info.DisplayName(), "Asha");
    EXPECT_FALSE(info.Email());

    info.email = "a@b.c";
    info.familyName = "R";
    info.givenName = "A";
    info.title = "Runner";
    info.serverAuthCode = "code";
    EXPECT_EQ(info.ToString(), R"({"displayName":"Asha","email":"a@b.c","familyName":"R","givenName":"A",)"
                               R"("id":"","title":"Runner","serverAuthCode":"code","idToken":"t-9"})");

    GPGSUserInfo::SerializerSettings keepAbsent;
    // With this off, all eight members are written, so only "id" differs from null here.
    keepAbsent.ignoreAbsentValues = false;
    GPGSUserInfo sparse;
    sparse.id = "g-1";
    EXPECT_EQ(
        GPGSUserInfo::Serialize(sparse, keepAbsent),
        R"({"displayName":null,"email":null,"familyName":null,"givenName":null,"id":"g-1","title":null,)"
        R"("serverAuthCode":null,"idToken":null})");
}

TEST(GPGSUserInfo, NoValueOrAFailingWriterGivesNoText) {
    engine::Runtime rt;
    Debug::IsEditor(true);
    Debug::DebugLogEnabled(true);
    engine::LogCapture logs;
    EXPECT_FALSE(GPGSUserInfo::Serialize(std::nullopt));
    GPGSUserInfo broken;
    // The bytes FF and FE never occur in valid UTF-8, so the JSON writer cannot encode this name.
    broken.displayName = std::string("\xff\xfe");
    EXPECT_FALSE(GPGSUserInfo::Serialize(broken));
    EXPECT_EQ(broken.ToString(), "");
    EXPECT_TRUE(logs.contains("GPGSUserInfo->>Serialize->>")) << logs.text();
    // The switch is static and would otherwise carry over into later tests.
    Debug::IsEditor(false);
}
