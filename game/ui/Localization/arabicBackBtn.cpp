/*
 * Switches a list of objects between two reading directions. Start1 and OnEnable1 choose a setter,
 * the setter compares Prv_Lang with its own layout, and apply does the work. That guard matters
 * because apply negates x: a second run of the same layout would move the objects back.
 */
#include "ui/Localization/arabicBackBtn.h"

#include <set>

#include "engine/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "ui/Localization/LanguageSelectionType.h"

void arabicBackBtn::ArabicPositionSetting() {
    engine::Log::info("ArabicPositionSetting");
    if (Prv_Lang == "Arabic") return;
    apply(true);
    Prv_Lang = "Arabic";
}

void arabicBackBtn::EnglishPositionSetting() {
    engine::Log::info("EnglishPositionSetting");
    // Empty means the objects still stand as placed, which is already the English layout;
    // mirroring them now would put them on the wrong side.
    if (Prv_Lang == "English" || Prv_Lang.empty()) return;
    apply(false);
    Prv_Lang = "English";
}

void arabicBackBtn::Start1() {
    if (Language::IsSecondLanguage())
        ArabicPositionSetting();
    else
        EnglishPositionSetting();
}

void arabicBackBtn::OnEnable1() {
    if (Prv_Lang == Language::SavedName()) return;
    if (Prv_Lang != "Arabic")
        ArabicPositionSetting();
    else
        EnglishPositionSetting();
}

// Flip and alignment are set outright, but the position is relative to the current one: x 120
// becomes -120, and the next call makes it 120 again.
void arabicBackBtn::apply(bool rightToLeft) {
    using namespace engine::ui;
    const Flip flip = rightToLeft ? Flip::Horizontally : Flip::Nothing;
    std::set<const engine::GameObject*> done;
    for (const engine::Handle<engine::GameObject>& handle : Game_Objects) {
        engine::GameObject* object = handle.get();
        // The insert fails for a pointer already seen, which keeps a duplicate entry from being
        // mirrored twice.
        if (!object || !done.insert(object).second) continue;
        bool mirrored = false;
        if (Sprite* sprite = object->getComponent<Sprite>()) {
            sprite->setFlip(flip);
            mirrored = true;
        }
        if (Label* label = object->getComponent<Label>()) {
            label->setAlignment(rightToLeft ? TextAlignment::Right : TextAlignment::Left);
            mirrored = true;
        }
        if (Texture* texture = object->getComponent<Texture>()) {
            texture->setFlip(flip);
            mirrored = true;
        }
        if (!mirrored) continue;
        pos = object->transform().localPosition();
        pos.x = -pos.x;
        object->transform().setLocalPosition(pos);
    }
}
