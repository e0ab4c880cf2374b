#pragma once
// A label that carries both of its texts itself (the settings screen's), chosen by the saved
// language's number when it is shown: 1 the second language, 0 English, anything else untouched.
#include <string>
#include <string_view>

#include "engine/Component.h"

class FixGUITextCS : public engine::Component {
public:
    std::string English_Text;
    std::string Arabic_text;

    void onEnable() override;

    // The vowel-sign fix, whatever the language.
    static std::string Arabic_txt(std::string_view text);
};
