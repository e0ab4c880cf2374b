/*
 * Shows one of two stored texts when its object is enabled, and does nothing without a label.
 */
#include "ui/Localization/FixGUITextCS.h"

#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "ui/Localization/Fix3dTextCS.h"
#include "ui/Localization/LanguageSelectionType.h"

void FixGUITextCS::onEnable() {
    engine::ui::Label* label = gameObject().getComponent<engine::ui::Label>();
    if (!label) return;
    switch (Language::Saved()) {
    case static_cast<int>(LanguageSelectionType::Arabic):
        // Arabic_text itself stays unfixed, since a second pass over fixed text could move a sign
        // again.
        label->setText(Arabic_txt(Arabic_text));
        break;
    case static_cast<int>(LanguageSelectionType::English):
        label->setText(English_Text);
        break;
    default:
        break;
    }
}

std::string FixGUITextCS::Arabic_txt(std::string_view text) {
    return Fix3dTextCS::VowelSignFix(text);
}
