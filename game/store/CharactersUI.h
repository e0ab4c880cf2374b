/*
 * Adds no behaviour of its own: every member is a handle, so forward declarations are enough here,
 * and code that calls through one must include that type's full header.
 */
#pragma once
// One character card of the store's character and gear panel: references only, filled by the panel.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class GameObject;
namespace ui {
class Label;
class ProgressBar;
class Sprite;
} // namespace ui
} // namespace engine

// Overrides no lifecycle method, so enabling or disabling a card runs no code from this class;
// whoever fills the card decides what each referenced object shows.
class CharactersUI : public engine::Component {
public:
    engine::Handle<engine::ui::Label> displayName;
    engine::Handle<engine::ui::Label> description;
    engine::Handle<engine::ui::Sprite> selected;
    engine::Handle<engine::ui::Sprite> locked;
    engine::Handle<engine::ui::Sprite> background;
    engine::Handle<engine::ui::Sprite> greyedImage;
    engine::Handle<engine::ui::ProgressBar> progress;
    engine::Handle<engine::ui::Label> progressLabel;
    engine::Handle<engine::ui::Sprite> image;
    engine::Handle<engine::ui::Sprite> powerupImage;
    engine::Handle<engine::ui::Label> powerupDesc;
    engine::Handle<engine::GameObject> notification;
    engine::Handle<engine::GameObject> characterProfileHolder;
    engine::Handle<engine::GameObject> comingSoonPatch;
    engine::Handle<engine::GameObject> gridObject;
};
