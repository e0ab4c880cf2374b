/*
 * Finds the text for a label's id in the dictionary of the saved language and writes it to the
 * label. onEnable fetches the label and its font size before calling TextFixer, which needs both.
 * Second-language text is reordered on its way to the label, while the stored copy stays as the
 * dictionary has it.
 */
#include "ui/Localization/Fix3dTextCS.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Utf8.h"
#include "ui/Localization/LanguageSelectionType.h"
#include "ui/Localization/LocalizationXML.h"

namespace {

constexpr char32_t VowelSignI = 0x093F;
constexpr char32_t Nukta = 0x093C;
constexpr char32_t Virama = 0x094D;
// A label whose size was never set draws at this one.
constexpr int SmallestFontSize = 10;
constexpr int FallbackFontSize = 70;

bool isConsonant(char32_t c) {
    return (c >= 0x0915 && c <= 0x0939) || (c >= 0x0958 && c <= 0x095F);
}

// The first index of the consonant (with its nukta) that ends at `end`, or npos.
size_t consonantStart(const std::u32string& s, size_t end) {
    if (isConsonant(s[end])) return end;
    if (s[end] == Nukta && end > 0 && isConsonant(s[end - 1])) return end - 1;
    return std::u32string::npos;
}

// Where the sign at `sign` goes: the start of the cluster before it.
size_t clusterStart(const std::u32string& s, size_t sign) {
    // Needs a sign index of at least 1; the caller's loop starts there.
    size_t start = consonantStart(s, sign - 1);
    if (start == std::u32string::npos) return sign - 1;
    // Each step crosses one virama and the consonant before it. For U+0938 U+094D U+0925 U+093F
    // the sign is at 3 and start is 2; the virama at 1 leads to the consonant at 0, so 0 is
    // returned.
    while (start >= 2 && s[start - 1] == Virama) {
        const size_t previous = consonantStart(s, start - 2);
        if (previous == std::u32string::npos) break;
        start = previous;
    }
    return start;
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

const std::string* find(const LocalizationXML::Dictionary& dictionary, std::string_view id) {
    auto it = dictionary.find(id);
    return it == dictionary.end() ? nullptr : &it->second;
}

} // namespace

std::u32string Fix3dTextCS::VowelSignFix(std::u32string s) {
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i] != VowelSignI || s[i - 1] == U' ') continue;
        const size_t to = clusterStart(s, i);
        // Moves the sign to `to` and shifts the cluster one place right. Nothing after i changes,
        // so the loop can go on from there.
        std::rotate(s.begin() + static_cast<std::ptrdiff_t>(to), s.begin() + static_cast<std::ptrdiff_t>(i),
                    s.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
    return s;
}

std::string Fix3dTextCS::VowelSignFix(std::string_view text) {
    // Texts without the sign come back byte for byte, whatever they hold.
    if (text.find("\u093F") == std::string_view::npos) return std::string(text);
    return engine::ui::encodeUtf8(VowelSignFix(engine::ui::decodeUtf8(text)));
}

std::string Fix3dTextCS::Arabic(std::string_view text, engine::ui::Label*) {
    // Tests for English, where hindiglyphchange tests for the second language. With Kurdish saved,
    // this one applies the fix and the other does not.
    if (Language::SavedName() == "English") return std::string(text);
    return VowelSignFix(text);
}

std::string Fix3dTextCS::hindiglyphchange(std::string_view text) {
    if (!Language::IsSecondLanguage()) return std::string(text);
    return VowelSignFix(text);
}

std::string Fix3dTextCS::NoLang(std::string_view text) {
    return std::string(text);
}

void Fix3dTextCS::onEnable() {
    label = gameObject().getComponent<engine::ui::Label>();
    // Has to come before TextFixer, which puts this size back on the label.
    if (engine::ui::Label* shown = label.get()) Eng_fontsize = shown->fontSize();
    if (!LabelID.empty()) TextFixer(LabelID);
}

void Fix3dTextCS::TextFixer(std::string_view labelId) {
    // Copied: the id may be this component's own LabelID.
    const std::string id(trimmed(labelId));
    const bool second = Language::IsSecondLanguage();
    engine::ui::Label* shown = label.get();

    if (isRuntime) {
        // In English an empty id is looked up too and, having no entry, shows `text`. In the
        // second language an empty id changes nothing.
        if (!second) {
            const std::string* english = find(LocalizationXML::English_Dic(), id);
            English_text = english ? *english : text;
            Arabic_text.clear();
            if (!shown) return;
            shown->setFontSize(Eng_fontsize);
            shown->setText(English_text);
        } else if (!id.empty()) {
            English_text.clear();
            const std::string* arabic = find(LocalizationXML::Arabic_Dic(), id);
            Arabic_text = arabic ? *arabic : text;
            if (!shown) return;
            shown->setText(hindiglyphchange(Arabic_text));
            shown->setFontSize(Eng_fontsize);
        }
        return;
    }

    if (id.empty()) return;
    // A scene label whose id has no entry keeps its text and size.
    const std::string* found =
        find(second ? LocalizationXML::Arabic_Dic() : LocalizationXML::English_Dic(), id);
    if (!found) return;
    if (second) {
        Arabic_text = *found;
    } else {
        English_text = *found;
    }
    if (!shown) return;
    shown->setFontSize(Eng_fontsize);
    shown->setText(second ? hindiglyphchange(Arabic_text) : English_text);
    // Applies to scene labels only: a restored size of 0 becomes 70, while 10 is kept.
    if (shown->fontSize() < SmallestFontSize) shown->setFontSize(FallbackFontSize);
}
