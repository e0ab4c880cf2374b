#pragma once
// The toast of a character token picked up in a run: the character's picture and name, and how far
// its tokens have come, or that it is unlocked. The screen manager records which character it names
// before showing it; the toast fills itself in each time it is shown.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "runner/Characters/CharacterType.h"

namespace engine {
class GameObject;
namespace ui {
class Label;
class ProgressBar;
} // namespace ui
} // namespace engine

class CharacterTokenNotification : public engine::Component {
public:
    static inline CharacterType CollectedCharToken = CharacterType::NONE;

    // Set in the scene.
    engine::Handle<engine::ui::Label> title;
    engine::Handle<engine::ui::Label> titleDesc;
    engine::Handle<engine::ui::Label> progressLabel;
    engine::Handle<engine::ui::ProgressBar> progress;
    // One picture per character, by its type.
    std::vector<engine::Handle<engine::GameObject>> characterImages;

    void onEnable() override { UpdateNotification(); }

    void UpdateNotification();
    void SetCharImage();
};
