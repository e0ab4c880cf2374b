// Arabic through FriBidi: presentation forms in display order, tashkeel dropped, digits as written.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ArabicShaper.h"
#include "engine/ui/Utf8.h"

using engine::ui::ArabicShaper;

TEST(ArabicShaper, JoinedFormsInDisplayOrder) {
    struct Case {
        const char* what;
        std::u32string logical;
        std::u32string visual;
    };
    const Case cases[] = {
        // seen initial, lam-alef final ligature, meem isolated; read from the right
        {"lam-alef is one ligature", U"\u0633\u0644\u0627\u0645", U"\uFEE1\uFEFC\uFEB3"},
        {"an isolated lam-alef", U"\u0644\u0627", U"\uFEFB"},
        {"a number keeps its order", U"\u0644\u062F\u064A\u0643 25", U"25 \uFEDA\uFEF3\uFEAA\uFEDF"},
        {"tashkeel is dropped", U"\u0645\u064E\u0631\u0652\u062D\u064E\u0628\u064B\u0627!",
         U"!\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        {"words keep their own forms", U"\u0628\u0628 \u0628", U"\uFE8F \uFE90\uFE91"},
        {"lines are shaped one by one", U"\u0628\u0628\n\u0644\u0627", U"\uFE90\uFE91\n\uFEFB"},
        {"Latin alone stays as it is", U"Level 5", U"Level 5"},
        {"Arabic-Indic digits stay Arabic-Indic", U"\u0661\u0662", U"\u0661\u0662"},
        {"empty", U"", U""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArabicShaper::shape(c.logical), c.visual) << c.what;
        EXPECT_EQ(ArabicShaper::shape(engine::ui::encodeUtf8(c.logical)), engine::ui::encodeUtf8(c.visual))
            << c.what << " (as UTF-8)";
    }
}

TEST(ArabicShaper, ShapedTextHasNoFillerOrLogicalLetters) {
    // "No video is available now" and "fully upgraded" carry lam-alef and hamza forms.
    const std::u32string shaped = ArabicShaper::shape(std::u32string(
        U"\u0644\u0627 \u064A\u0648\u062C\u062F \u0641\u064A\u062F\u064A\u0648 \u0645\u062A\u0627\u062D "
        U"\u0627\u0644\u0622\u0646 \u0627\u0644\u0623\u0639\u0638\u0645"));
    for (char32_t c : shaped) {
        EXPECT_NE(c, U'\uFEFF');
        EXPECT_FALSE(c >= 0x0621 && c <= 0x064A) << std::hex << static_cast<unsigned>(c);
    }
}
