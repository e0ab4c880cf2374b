#pragma once
// The label localiser: puts the text of its label id, in the saved language, on the label of its
// object each time the label is shown, and restores the label's font size. Second-language texts
// first pass the Devanagari vowel-sign fix, since labels draw the stored code points in order and
// the vowel sign I (U+093F) is stored after the consonants it is drawn before.
//
// A missing id never reaches the caller: a run-time label falls back to its own text, a scene
// label keeps what it had.
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Label.h"

class Fix3dTextCS : public engine::Component {
public:
    std::string LabelID;
    // A run-time label shows `text` when its id has no entry.
    bool isRuntime = false;
    std::string text;
    std::string English_text;
    std::string Arabic_text;
    // Taken from the label when shown, put back after every change of text.
    int Eng_fontsize = 0;
    engine::Handle<engine::ui::Label> label;

    void onEnable() override;

    void TextFixer(std::string_view labelId);

    // The vowel-sign fix unless the saved language is English; the label is not used.
    static std::string Arabic(std::string_view text, engine::ui::Label* label = nullptr);
    // The vowel-sign fix for the second language only.
    static std::string hindiglyphchange(std::string_view text);
    static std::string NoLang(std::string_view text);

    // Each U+093F moves in front of the consonant cluster it follows: a consonant (U+0915-U+0939,
    // U+0958-U+095F) with an optional nukta (U+093C), and the virama (U+094D) + consonant pairs
    // before it. After anything else it moves one place; at the start of a word (after U+0020 or at
    // the start of the text) it stays. Works on code points; the text keeps its length.
    static std::string VowelSignFix(std::string_view text);
    static std::u32string VowelSignFix(std::u32string text);
};
