// The dictionaries read when the localisation component wakes, and the label localisers that read
// them by the saved language.
#include <gtest/gtest.h>

#include <string>

#include "core/Utils/Globals.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/ui/Label.h"
#include "engine/ui/Utf8.h"
#include "support/DataFolder.h"
#include "ui/Localization/Fix3dTextCS.h"
#include "ui/Localization/FixGUITextCS.h"
#include "ui/Localization/LanguageSelectionType.h"
#include "ui/Localization/LocalizationXML.h"

namespace {

// Five top-level entries and one nested one, of which three ids survive: play, shop and tail. The
// second play is a repeat, half has no ArabicID, and tail gives its texts in the opposite order.
// The second text of shop is U+0915 followed by the vowel sign U+093F, the pair the label tests
// expect to see swapped.
constexpr const char* Document = R"(<?xml version="1.0" encoding="utf-8"?>
<Root>
  <Localization><ID>play</ID><EnglishID>Play</EnglishID><ArabicID>&#x627;&#x644;&#x639;&#x628;</ArabicID></Localization>
  <Localization><ID>play</ID><EnglishID>Again</EnglishID><ArabicID>Again</ArabicID></Localization>
  <Screens><Menu><Localization><ID>shop</ID><EnglishID>Shop</EnglishID><ArabicID>&#x915;&#x93F;</ArabicID></Localization></Menu></Screens>
  <Localization><ID>half</ID><EnglishID>Only English</EnglishID></Localization>
  <Localization><ID>tail</ID><ArabicID>b</ArabicID><EnglishID>a</EnglishID></Localization>
</Root>)";

// Writes the small document to a folder of its own and wakes a localisation component over it. The
// log is a member, so it is capturing before SetUp() wakes the component and the repeated id is
// already in it when a test starts. Members go in reverse order: the runtime is destroyed before
// the folder it was given.
struct Texts : ::testing::Test {
    testsupport::DataFolder data{"text_localization"};
    std::unique_ptr<engine::Runtime> rt;
    engine::LogCapture log;

    void SetUp() override {
        // The document has to be in place before the component added below wakes, since that is
        // when it is read.
        data.write("Localization.xml", Document);
        rt = std::make_unique<engine::Runtime>(data.settings());
        engine::GameObject::create("Localization").addComponent<LocalizationXML>();
    }

    // A label object, inactive until the test has set it up, as a scene builds it.
    struct Labelled {
        engine::GameObject* object;
        engine::ui::Label* label;
        Fix3dTextCS* fix;
    };
    // Switching the object off before its components are added leaves the caller time to fill in
    // LabelID and the other fields. The later setActive(true) is what makes the localiser look its
    // text up; with an active object it would wake with an empty id.
    Labelled labelled(const std::string& oldText, int fontSize) {
        engine::GameObject& object = engine::GameObject::create("Label");
        object.setActive(false);
        auto& label = object.addComponent<engine::ui::Label>();
        label.setText(oldText);
        label.setFontSize(fontSize);
        return {&object, &label, &object.addComponent<Fix3dTextCS>()};
    }
};

} // namespace

TEST_F(Texts, TheComponentReadsTheDocumentWhenItWakes) {
    EXPECT_TRUE(LocalizationXML::isXMLDone());
    // These references are kept across the second reading below, so they show what that reading
    // does to the same dictionaries.
    const auto& english = LocalizationXML::English_Dic();
    const auto& arabic = LocalizationXML::Arabic_Dic();
    EXPECT_EQ(english.at("play"), "Play") << "a repeated id keeps its first texts";
    EXPECT_EQ(arabic.at("play"), "\u0627\u0644\u0639\u0628");
    EXPECT_EQ(english.at("shop"), "Shop") << "an entry nested anywhere counts";
    EXPECT_EQ(english.at("tail"), "a") << "entries after the repeated one are read, children in any order";
    EXPECT_EQ(arabic.at("tail"), "b");
    EXPECT_EQ(english.count("half"), 0u) << "an entry without its three parts is skipped";
    // The document has play twice, and the first is no repeat, hence one message.
    EXPECT_EQ(log.count("play"), 1u) << log.text();

    // The scene loaded again: every id is a repeat, the first texts stay.
    log.clear();
    engine::GameObject::create("Localization again").addComponent<LocalizationXML>();
    EXPECT_EQ(english.at("play"), "Play");
    // play, shop and tail. The incomplete half entry is not added by a second reading either.
    EXPECT_EQ(english.size(), 3u);
    EXPECT_EQ(log.count("play"), 2u) << "both of its entries\n" << log.text();
    for (const char* id : {"shop", "tail"}) EXPECT_EQ(log.count(id), 1u) << id << '\n' << log.text();
}

// Number 1 alone selects the second language. 2 has a name of its own but still reads English, and
// numbers without a name, 7 and -1, are named by their digits and read English too. A label is
// built afresh for each number because it takes its text when it is shown.
TEST_F(Texts, LanguageMatrixByTheSavedValuesName) {
    struct Case {
        int language;
        const char* name;
        bool second;
        const char* play;
    };
    for (const Case& c :
         {Case{0, "English", false, "Play"}, Case{1, "Arabic", true, "\u0627\u0644\u0639\u0628"},
          Case{2, "Kurdish", false, "Play"}, Case{7, "7", false, "Play"}, Case{-1, "-1", false, "Play"}}) {
        engine::Prefs::setInt("language", c.language);
        EXPECT_EQ(Language::SavedName(), c.name);
        EXPECT_EQ(Language::IsSecondLanguage(), c.second) << c.language;
        EXPECT_EQ(Globals::GetText("play"), c.play) << c.language;
        EXPECT_EQ(Globals::GetText("missing"), "") << c.language;

        auto shown = labelled("old", 24);
        shown.fix->LabelID = "play";
        shown.object->setActive(true);
        EXPECT_EQ(shown.label->text(), c.play) << c.language;
        // The localiser records the label's own size as it is shown; later fixes put this size
        // back.
        EXPECT_EQ(shown.fix->Eng_fontsize, 24);
    }
}

TEST_F(Texts, SceneLabels) {
    // English, a padded id, a size that was never set, a missing id that leaves the label alone.
    auto padded = labelled("old", 0);
    // Spaces and tabs around the id are dropped before the lookup, so this finds shop.
    padded.fix->LabelID = "  shop\t";
    padded.object->setActive(true);
    EXPECT_EQ(padded.label->text(), "Shop");
    EXPECT_EQ(padded.fix->English_text, "Shop");
    // A label whose size was 0 when shown gets 70 instead.
    EXPECT_EQ(padded.label->fontSize(), 70);

    auto missing = labelled("old", 30);
    missing.fix->LabelID = "missing";
    missing.object->setActive(true);
    EXPECT_EQ(missing.label->text(), "old");
    // The size recorded on showing was 30. If a failed lookup still restored it, the label would
    // read 30 here and not 12.
    missing.label->setFontSize(12);
    missing.fix->TextFixer("missing");
    EXPECT_EQ(missing.label->fontSize(), 12) << "nothing changes, the size included";

    // The second slot goes through the vowel-sign fix; a size taken when shown is put back.
    engine::Prefs::setInt("language", 1);
    auto second = labelled("old", 40);
    second.fix->LabelID = "shop";
    second.object->setActive(true);
    // Changed after showing, when 40 was recorded, so the fix below has something to undo.
    second.label->setFontSize(8);
    second.fix->TextFixer("shop");
    // The dictionary holds U+0915 U+093F. The label gets the vowel sign first, while Arabic_text
    // keeps the stored order.
    EXPECT_EQ(second.label->text(), "\u093F\u0915");
    EXPECT_EQ(second.fix->Arabic_text, "\u0915\u093F") << "kept as the dictionary has it";
    EXPECT_EQ(second.label->fontSize(), 40);

    // Setting the id alone changes nothing until the label is shown again.
    second.fix->LabelID = "play";
    EXPECT_EQ(second.label->text(), "\u093F\u0915");
    // Hiding and showing again is what makes the localiser read the new id.
    second.object->setActive(false);
    second.object->setActive(true);
    EXPECT_EQ(second.label->text(), "\u0627\u0644\u0639\u0628");
}

// A label with isRuntime set shows its own text when the id is unknown, where a scene label would
// stay as it was. English_text and Arabic_text both start as "before": the slot of the language in
// use receives the text unfixed and the other is emptied. An empty id changes neither slot nor the
// label.
TEST_F(Texts, RunTimeLabelsFallBackToTheirOwnText) {
    struct Case {
        int language;
        const char* id;
        const char* shown;
        const char* english;
        const char* arabic;
    };
    // The own text ends in U+0915 U+093F. Under languages 0 and 2 it is shown in that order; under
    // 1 the label has the two swapped, and the slot still holds them as given.
    const Case cases[] = {
        {0, "shop", "Shop", "Shop", ""},
        {0, "missing", "Own \u0915\u093F", "Own \u0915\u093F", ""},
        {2, "missing", "Own \u0915\u093F", "Own \u0915\u093F", ""},
        {1, "shop", "\u093F\u0915", "", "\u0915\u093F"},
        {1, "missing", "Own \u093F\u0915", "", "Own \u0915\u093F"},
        {1, "", "kept", "before", "before"},
    };
    for (const Case& c : cases) {
        engine::Prefs::setInt("language", c.language);
        auto runtime = labelled("kept", 0);
        runtime.fix->isRuntime = true;
        runtime.fix->text = "Own \u0915\u093F";
        runtime.fix->English_text = "before";
        runtime.fix->Arabic_text = "before";
        // LabelID is still empty here, so showing the object records the size 0 and the text comes
        // from the TextFixer() call below.
        runtime.object->setActive(true);
        runtime.label->setFontSize(5);
        runtime.fix->TextFixer(c.id);
        EXPECT_EQ(runtime.label->text(), c.shown) << c.language << ' ' << c.id;
        EXPECT_EQ(runtime.fix->English_text, c.english) << c.language << ' ' << c.id;
        EXPECT_EQ(runtime.fix->Arabic_text, c.arabic) << c.language << ' ' << c.id;
        // The size goes from 5 back to the recorded 0, and not to 70 as on a scene label. The case
        // with an empty id is left out of this check.
        if (*c.id) {
            EXPECT_EQ(runtime.label->fontSize(), 0) << "a run-time label takes its shown size back";
        }
    }
}

// This localiser has its texts in its own fields and needs no dictionary. It tests the number for
// 0 and 1, so 2 and 7 leave the placed text alone, where the dictionary lookups fall back to
// English. The second text passes through the vowel-sign fix, hence the swapped pair.
TEST_F(Texts, TheSettingsLabelChoosesByTheNumber) {
    for (const auto& [language, expected] : {std::pair{0, "English"}, std::pair{1, "\u093F\u0915"},
                                             std::pair{2, "as placed"}, std::pair{7, "as placed"}}) {
        engine::Prefs::setInt("language", language);
        engine::GameObject& object = engine::GameObject::create("Setting");
        object.setActive(false);
        auto& label = object.addComponent<engine::ui::Label>();
        label.setText("as placed");
        auto& fix = object.addComponent<FixGUITextCS>();
        fix.English_Text = "English";
        fix.Arabic_text = "\u0915\u093F";
        object.setActive(true);
        EXPECT_EQ(label.text(), expected) << language;
    }
}

// Nothing is written to the folder, so the component finds no document as it wakes. The label is
// shown after that, and its failed lookup must leave the placed text standing.
TEST(Localization, AMissingDocumentLeavesEveryLookupEmpty) {
    testsupport::DataFolder data("text_localization_missing");
    engine::Runtime rt(data.settings());
    engine::LogCapture log;
    engine::GameObject& object = engine::GameObject::create("Label");
    object.setActive(false);
    auto& label = object.addComponent<engine::ui::Label>();
    label.setText("placed");
    object.addComponent<Fix3dTextCS>().LabelID = "play";
    engine::GameObject::create("Localization").addComponent<LocalizationXML>();
    object.setActive(true);
    EXPECT_FALSE(LocalizationXML::isXMLDone());
    EXPECT_EQ(label.text(), "placed");
    EXPECT_TRUE(log.contains("Localization is missing"));
}

TEST(Localization, TheShippedDocumentHasBothTextsForEveryId) {
    engine::RuntimeSettings settings;
    settings.dataFolder = std::string(RUNNER_SOURCE_DIR) + "/data";
    engine::Runtime rt(settings);
    engine::LogCapture log;
    // Called directly: no object or component is needed to fill the dictionaries.
    LocalizationXML::ReadXMLData();
    ASSERT_TRUE(LocalizationXML::isXMLDone());
    // Repeated ids are logged while reading, so an empty log proves there are none.
    EXPECT_EQ(log.text(), "") << "no repeated ids";
    const auto& english = LocalizationXML::English_Dic();
    const auto& arabic = LocalizationXML::Arabic_Dic();
    for (int character = 1; character <= 5; ++character)
        EXPECT_TRUE(english.count("Character_" + std::to_string(character))) << character;
    for (const char* id : {"NoVideoAvail", "Are you sure you want to quit", "NEXT CHALLENGE IN"})
        EXPECT_TRUE(english.count(id)) << id;
    for (const auto& [id, text] : english) {
        EXPECT_FALSE(text.empty()) << id;
        // An assertion that ends the test, because at() below would throw on an id without Arabic.
        ASSERT_TRUE(arabic.count(id)) << id;
        // Labels draw code points in order: the Arabic is stored joined and in display order.
        const std::u32string drawn = engine::ui::decodeUtf8(arabic.at(id));
        EXPECT_FALSE(drawn.empty()) << id;
        // U+0621 to U+064A are the plain letters as typed. Joined text uses the presentation forms
        // from U+FE70 upwards: U+0627 fails here, the ligature U+FEFB passes.
        for (char32_t c : drawn)
            EXPECT_FALSE(c >= 0x0621 && c <= 0x064A)
                << id << " holds an unshaped letter U+" << std::hex << static_cast<unsigned>(c);
    }
}
