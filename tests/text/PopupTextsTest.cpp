// The sixteen popup texts: English as stored, the second language shaped, fixed or as stored.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/ui/ArabicShaper.h"
#include "engine/ui/Utf8.h"
#include "runner/Characters/CharacterManager.h"
#include "savedata/SaveDataTestSupport.h"
#include "ui/Localization/LocalizationXML.h"
#include "ui/Localization/PopupTexts.h"

namespace {

// Turns UTF-8 into code points, so expected texts can be written as U"" literals and checked
// letter by letter.
std::u32string points(const std::string& text) {
    return engine::ui::decodeUtf8(text);
}

// Every pair as name_Eng / name_Arb text.
std::string everyPair(const std::string& replaceName = "", const std::string& replacement = "") {
    // Each text is built from its own pair's name, as "Level": {"Eng": "Level_Eng", "Arb":
    // "Level_Arb"}, so a getter that reads the wrong pair gives itself away. The replacement goes
    // in as raw JSON in place of the named pair and may carry another key or a wrong type. The
    // empty default name matches no pair.
    std::string json = "{";
    for (std::string_view name : PopupTexts::PairNames()) {
        // The text is longer than the opening brace once a pair has been written, and then needs a
        // comma.
        if (json.size() > 1) json += ",";
        const std::string n(name);
        if (n == replaceName) {
            json += replacement;
            continue;
        }
        json += "\"" + n + "\": {\"Eng\": \"" + n + "_Eng\", \"Arb\": \"" + n + "_Arb\"}";
    }
    return json + "}";
}

} // namespace

// Walks all sixteen getters twice: with generated Latin texts, to prove which pair and language
// each reads, then with four texts in other scripts, to tell the treatments apart. Those four are
// written into the fields after loading, so SetTexts() has no part in them.
TEST(PopupTexts, GettersByTheSavedLanguage) {
    engine::Runtime rt;
    auto& texts = engine::GameObject::create("PopupTexts").addComponent<PopupTexts>();
    EXPECT_EQ(PopupTexts::instance.get(), &texts);
    std::string error;
    ASSERT_TRUE(texts.SetTexts(everyPair(), error)) << error;
    // "You have" and "Completed", with a vowel sign for the fixed ones.
    texts.youhave_Arb = "\u0644\u062F\u064A\u0643";
    texts.Store_Offline_Arb = "\u0644\u0627 \u0625\u0646\u062A\u0631\u0646\u062A";
    texts.MissionCompleted_Arb = "\u0915\u093F \u0645\u0643\u062A\u0645\u0644\u0629";
    texts.NoVideo_Arb = "\u0644\u0627 \u0915\u093F";

    struct Getter {
        const char* name;
        std::string (PopupTexts::*get)() const;
    };
    // The names are the JSON pairs, which often differ from the getter: NoVideo is read by
    // NoVideoAvailable(), Level by LevelNum().
    const Getter getters[] = {
        {"Store_Offline", &PopupTexts::Store_Offline},
        {"NoVideo", &PopupTexts::NoVideoAvailable},
        {"Store_Select", &PopupTexts::Store_Select},
        {"Store_Selected", &PopupTexts::Store_Selected},
        {"MissionCompleted", &PopupTexts::MissionCompleted},
        {"InvalidNumber", &PopupTexts::InvalidNumber},
        {"Level", &PopupTexts::LevelNum},
        {"LowScore", &PopupTexts::LowScore},
        {"MidScore", &PopupTexts::MidScore},
        {"HighScore", &PopupTexts::HighScore},
        {"ProcessText", &PopupTexts::ProcessText},
        {"EnterHere", &PopupTexts::EnterHere},
        {"ValidNumber", &PopupTexts::ValidNumber},
        {"LapCompleteText", &PopupTexts::LapCompleteNotificationText},
        {"Finished", &PopupTexts::FinishedText},
        {"youhave", &PopupTexts::YouhaveText},
    };
    // Languages 2 and 7 read English just as 0 does.
    for (int language : {0, 2, 7}) {
        engine::Prefs::setInt("language", language);
        for (const Getter& g : getters)
            EXPECT_EQ((texts.*g.get)(), std::string(g.name) + "_Eng") << language << ' ' << g.name;
    }

    engine::Prefs::setInt("language", 1);
    for (const Getter& g : getters) {
        const std::string n = g.name;
        // These four were given other texts above and have their own checks below.
        if (n == "youhave" || n == "Store_Offline" || n == "MissionCompleted" || n == "NoVideo") continue;
        EXPECT_EQ((texts.*g.get)(), n + "_Arb") << "Latin text passes every treatment unchanged: " << n;
    }
    // The stored letters are lam, dal, yeh, kaf. Shaping joins them and reverses the order, so
    // lam, the first letter, comes last as U+FEDF. Dal does not join the letter after it, which is
    // why yeh takes its initial form U+FEF3.
    EXPECT_EQ(points(texts.YouhaveText()), U"\uFEDA\uFEF3\uFEAA\uFEDF");
    // lam-alef isolated, then alef-hamza-below, noon, teh, reh, noon, teh: right to left
    EXPECT_EQ(points(texts.Store_Offline()), U"\uFE96\uFEE7\uFEAE\uFE98\uFEE7\uFE87 \uFEFB");
    EXPECT_EQ(points(texts.MissionCompleted()), U"\u093F\u0915 \u0645\u0643\u062A\u0645\u0644\u0629")
        << "the vowel-sign fix only, no shaping";
    // The text holds both a lam-alef and a vowel sign, so either treatment would have changed it.
    EXPECT_EQ(texts.NoVideoAvailable(), texts.NoVideo_Arb) << "as stored";
}

// One bad pair refuses the whole file, and the fields keep what they had. The error has to name
// the offending key, or say that the text is no JSON object.
TEST(PopupTexts, AFileIsCheckedWhole) {
    engine::Runtime rt;
    auto& texts = engine::GameObject::create("PopupTexts").addComponent<PopupTexts>();
    struct Case {
        const char* what;
        std::string json;
        const char* error;
    };
    // Replacing youhave by youhave2 makes one key unknown and one missing, and the unknown one is
    // what the error must name. Replacing Level by a second Finished adds no unknown key, since a
    // repeated key counts once in the parsed object, so what remains to report is the missing
    // Level.
    const Case cases[] = {
        {"not JSON", "{", "not a JSON object"},
        {"a list", "[]", "not a JSON object"},
        {"a pair missing", everyPair("youhave", "\"youhave2\": {\"Eng\": \"a\", \"Arb\": \"b\"}"),
         "youhave2"},
        {"a pair left out", everyPair("Level", "\"Finished\": {\"Eng\": \"a\", \"Arb\": \"b\"}"),
         "Level: missing"},
        {"a text that is a number", everyPair("Level", "\"Level\": {\"Eng\": 1, \"Arb\": \"b\"}"), "Level"},
        {"an extra key", everyPair("Level", "\"Level\": {\"Eng\": \"a\", \"Arb\": \"b\", \"Hin\": \"c\"}"),
         "Level"},
        {"a pair as a text", everyPair("Level", "\"Level\": \"Level\""), "Level"},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so a field changed by one file cannot hide behind the next.
        texts.Level_Eng = "unchanged";
        std::string error;
        EXPECT_FALSE(texts.SetTexts(c.json, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(texts.Level_Eng, "unchanged") << c.what;
    }
}

struct TextsInTheMainScene : savedatatest::SaveDataTest {};

TEST_F(TextsInTheMainScene, TheShippedTextsAreSetAndReadable) {
    // Captures from before the launch, so that a complaint about the texts made while the scene
    // wakes is seen below.
    engine::LogCapture log;
    Launch(StartupScenes::MAIN, nullptr, std::string(RUNNER_SOURCE_DIR) + "/data");
    EXPECT_TRUE(LocalizationXML::isXMLDone()) << "read as the scene woke";
    // The language is changed after the launch: names and popup texts are chosen at each call,
    // without loading the scene again.
    engine::Prefs::setInt("language", 1);
    EXPECT_EQ(CharacterManager::GetCharacterName(4),
              engine::ui::ArabicShaper::shape("\u064A\u0644\u0646\u0627"))
        << "a character's name reaches its label joined";
    engine::Prefs::setInt("language", 0);
    EXPECT_EQ(CharacterManager::GetCharacterName(4), "Yelna");
    PopupTexts* texts = PopupTexts::instance.get();
    // Ends the test here if the scene brought no PopupTexts, before the getters are called through
    // the pointer.
    ASSERT_TRUE(texts);
    EXPECT_FALSE(log.contains("PopupTexts")) << log.text();
    for (int language : {0, 1}) {
        engine::Prefs::setInt("language", language);
        for (const std::string& text :
             {texts->Store_Offline(), texts->NoVideoAvailable(), texts->Store_Select(),
              texts->Store_Selected(), texts->MissionCompleted(), texts->InvalidNumber(), texts->LevelNum(),
              texts->LowScore(), texts->MidScore(), texts->HighScore(), texts->ProcessText(),
              texts->EnterHere(), texts->ValidNumber(), texts->LapCompleteNotificationText(),
              texts->FinishedText(), texts->YouhaveText()}) {
            EXPECT_FALSE(text.empty()) << language;
            // Both languages must have a text, but the search for unjoined letters concerns the
            // Arabic alone.
            if (language != 1) continue;
            for (char32_t c : points(text))
                EXPECT_FALSE(c >= 0x0621 && c <= 0x064A)
                    << "every Arabic text reaches a label joined: " << text;
        }
    }
}
