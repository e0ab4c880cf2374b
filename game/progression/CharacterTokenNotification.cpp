/*
 * Fills the token toast from the static CollectedCharToken, which has to be set before the toast
 * is enabled. The picture is switched first and needs no roster entry; the texts and the bar then
 * come from the character's roster record. Without a record the texts and bar keep what they last
 * showed.
 */
#include "progression/CharacterTokenNotification.h"

#include <array>
#include <string>

#include "core/Utils/Globals.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "runner/Characters/Character.h"
#include "runner/Characters/CharacterManager.h"
#include "services/Utils/VXFormat.h"

namespace {

void setText(const engine::Handle<engine::ui::Label>& label, const std::string& text) {
    if (engine::ui::Label* l = label.get()) l->setText(text);
}

} // namespace

void CharacterTokenNotification::UpdateNotification() {
    SetCharImage();
    const CharacterType c = CollectedCharToken;
    CharacterManager* roster = CharacterManager::instance.get();
    Character* record = roster ? roster->GetCharacterData(c) : nullptr;
    if (!record) {
        engine::Log::error("CharacterTokenNotification: no roster entry of type " +
                           std::to_string(static_cast<int>(c)) + " to show");
        return;
    }
    const std::string name = CharacterManager::GetCharacterName(static_cast<int>(c));
    setText(title, name);
    const int required = record->ReqCharToken;
    const int collected = record->CollectedTokens();
    float share = 1;
    // An unlocked character shows the required count on both sides and a full bar, whatever number
    // of tokens is held.
    if (record->bIsUnlocked()) {
        setText(titleDesc, "CHARACTER UNLOCKED");
        setText(progressLabel, std::to_string(required) + "/" + std::to_string(required));
    } else {
        // The text takes the tokens still missing, then the name: with 3 of 10 collected the first
        // argument is "7" and the bar stands at 0.3.
        const std::array<std::string, 2> args = {std::to_string(required - collected), name};
        std::string error;
        const auto text = VXFormat::Format(Globals::GetText("Characters_To_Unlock"), args, &error);
        if (!text) engine::Log::warning("CharacterTokenNotification: Characters_To_Unlock: " + error);
        setText(titleDesc, text.value_or(std::string()));
        // A requirement of 0 or less gives a full bar instead of a division by zero.
        share = required > 0 ? static_cast<float>(collected) / static_cast<float>(required) : 1;
        setText(progressLabel, std::to_string(collected) + "/" + std::to_string(required));
    }
    if (engine::ui::ProgressBar* bar = progress.get()) bar->setValue(share);
}

void CharacterTokenNotification::SetCharImage() {
    for (const auto& image : characterImages)
        if (engine::GameObject* o = image.get()) o->setActive(false);
    // A negative type would turn into a huge index here, so the single bound test covers both
    // ends.
    const auto index = static_cast<size_t>(CollectedCharToken);
    if (index >= characterImages.size()) {
        engine::Log::warning("CharacterTokenNotification: no picture for character " + std::to_string(index));
        return;
    }
    if (engine::GameObject* o = characterImages[index].get()) o->setActive(true);
}
