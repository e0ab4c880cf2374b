#pragma once
// The three materials a character's template may carry, and the class-wide texture slot of the
// selected character. Nothing is drawn here, so choosing a material changes nothing.
#include <array>
#include <memory>

#include "engine/Component.h"

namespace engine {
class Material;
class Texture;
} // namespace engine

class AddCharacterMaterial : public engine::Component {
public:
    std::array<std::shared_ptr<engine::Material>, 3> CharacterMaterial;
    static inline std::shared_ptr<engine::Texture> SelectedCharacter;

    void SetCharacterMaterial(int) {}
};
