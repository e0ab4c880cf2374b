// The Devanagari vowel-sign fix on code points: U+093F moves in front of the consonant cluster it
// follows, and the language decides which static operation applies it.
#include <gtest/gtest.h>

#include <string>

#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/ui/Utf8.h"
#include "ui/Localization/Fix3dTextCS.h"
#include "ui/Localization/FixGUITextCS.h"

namespace {

// Encodes the code-point overload's result, so both sides of a comparison are plain UTF-8 strings.
std::string fixed(const std::u32string& text) {
    return engine::ui::encodeUtf8(Fix3dTextCS::VowelSignFix(text));
}

std::string u8(const std::u32string& text) {
    return engine::ui::encodeUtf8(text);
}

} // namespace

// Each row goes through both overloads of VowelSignFix: the code-point one, compared after
// encoding, and the UTF-8 one. A new row therefore needs nothing but code points.
TEST(VowelSignFix, MovesTheSignBeforeTheWholeCluster) {
    struct Case {
        const char* what;
        std::u32string in;
        std::u32string out;
    };
    // A cluster is a run of consonants joined by the virama U+094D, where a nukta U+093C belongs
    // to the consonant before it. For ka, virama, ssa, sign the sign passes three code points and
    // lands at index 0. Another vowel sign such as U+093E ends the cluster, so in the fourth
    // word-like row the sign stops at index 2. With two signs in a row, the second also passes the
    // consonant, which leaves both in front.
    const Case cases[] = {
        {"one consonant", U"\u0915\u093F", U"\u093F\u0915"},
        {"each word on its own", U"\u0915\u093F \u0916\u093F", U"\u093F\u0915 \u093F\u0916"},
        {"a conjunct: ka virama ssa", U"\u0915\u094D\u0937\u093F", U"\u093F\u0915\u094D\u0937"},
        {"three consonants", U"\u0938\u094D\u0924\u094D\u0930\u093F",
         U"\u093F\u0938\u094D\u0924\u094D\u0930"},
        {"a nukta consonant", U"\u0921\u093C\u093F", U"\u093F\u0921\u093C"},
        {"a precomposed nukta consonant", U"\u095C\u093F", U"\u093F\u095C"},
        {"a nukta inside the cluster", U"\u0938\u094D\u092B\u093C\u093F", U"\u093F\u0938\u094D\u092B\u093C"},
        {"the cluster stops at a vowel", U"\u0906\u0915\u094D\u0937\u093F",
         U"\u0906\u093F\u0915\u094D\u0937"},
        {"the cluster stops at another word's sign", U"\u0915\u093E\u0930\u094D\u092F\u093F",
         U"\u0915\u093E\u093F\u0930\u094D\u092F"},
        {"inside a word", U"\u0915\u093F\u0924\u093E\u092C", U"\u093F\u0915\u0924\u093E\u092C"},
        {"a dangling virama is no cluster", U"\u094D\u0915\u093F", U"\u094D\u093F\u0915"},
        {"after a vowel it moves one place", U"\u0905\u093F", U"\u093F\u0905"},
        {"after a Latin letter it moves one place", U"a\u093F", U"\u093Fa"},
        {"at the start it stays", U"\u093F\u0915", U"\u093F\u0915"},
        {"after a space it stays", U"\u0915 \u093F", U"\u0915 \u093F"},
        {"two signs after one consonant", U"\u0915\u093F\u093F", U"\u093F\u093F\u0915"},
        {"two signs after a cluster", U"\u0915\u094D\u0937\u093F\u093F", U"\u093F\u093F\u0915\u094D\u0937"},
        {"double spaces stay", U"\u0915\u093F  \u0916\u093F", U"\u093F\u0915  \u093F\u0916"},
        {"no sign", U"\u0915\u094D\u0937 abc", U"\u0915\u094D\u0937 abc"},
        {"empty", U"", U""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fixed(c.in), u8(c.out)) << c.what;
        // The fix reorders code points and neither adds nor drops one, so the length must match
        // even for rows where nothing moves.
        EXPECT_EQ(Fix3dTextCS::VowelSignFix(c.in).size(), c.in.size()) << c.what;
        EXPECT_EQ(Fix3dTextCS::VowelSignFix(u8(c.in)), u8(c.out)) << c.what << " (as UTF-8)";
    }
}

// The bytes FF and FE never occur in UTF-8, and E0 A4 is a three-byte sequence cut short. Decoding
// and encoding such text could replace those bytes, so text without the sign has to come back
// unchanged.
TEST(VowelSignFix, TextWithoutTheSignComesBackByteForByte) {
    const std::string damaged = "abc\xff\xfe \xe0\xa4";
    EXPECT_EQ(Fix3dTextCS::VowelSignFix(damaged), damaged);
}

TEST(VowelSignFix, WhichOperationAppliesItByTheSavedLanguage) {
    engine::Runtime rt;
    const std::string in = u8(U"\u0915\u093F");
    const std::string out = u8(U"\u093F\u0915");
    struct Case {
        int language;
        bool arabicFixes;
        bool hindiFixes;
    };
    for (const Case& c :
         {Case{0, false, false}, Case{1, true, true}, Case{2, true, false}, Case{7, true, false}}) {
        // The language changes between passes within one process, so an operation that kept the
        // first value it read would fail from language 1 on.
        engine::Prefs::setInt("language", c.language);
        EXPECT_EQ(Fix3dTextCS::Arabic(in), c.arabicFixes ? out : in) << c.language;
        EXPECT_EQ(Fix3dTextCS::hindiglyphchange(in), c.hindiFixes ? out : in) << c.language;
        EXPECT_EQ(Fix3dTextCS::NoLang(in), in) << c.language;
        // This operation applies the fix for each of the four languages, including 0, where
        // Fix3dTextCS::Arabic leaves the text alone.
        EXPECT_EQ(FixGUITextCS::Arabic_txt(in), out) << c.language;
    }
}
