#pragma once
// The player's controls as data: the touch input's settings and the hero's weapons (the throwing
// weapon's pool and throwable, the projectile), read from one file in data/ and checked there. A
// file that fails its check is not used (logged): the input then keeps its built-in settings and
// the hero has no weapon.
#include <memory>
#include <optional>
#include <string_view>

#include "engine/Template.h"

class GameManager;

class ControlTemplates {
public:
    static constexpr std::string_view FileName = "Runner/Controls.json";

    std::shared_ptr<const engine::Template> input;
    std::shared_ptr<const engine::Template> weapons;
    std::shared_ptr<const engine::Template> throwable;
    std::shared_ptr<const engine::Template> projectile;

    static std::optional<ControlTemplates> FromText(std::string_view text, std::string_view source);
    // The shipped file, read once per runtime; empty (logged) when it is missing or bad.
    static std::shared_ptr<const ControlTemplates> Current();
    // Registers the component kinds of the controls and weapons; idempotent.
    static void DefineKinds();

    // The scene's input controller and throwing weapon; the weapon becomes the run flow controller's
    // weapon object. Without the file the input still works, with its built-in settings.
    static void BuildScene(GameManager* game);
};
