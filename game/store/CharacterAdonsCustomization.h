#pragma once
// The add-ons shown on a variant's hero model: each time the model is enabled it shows the objects
// of the variant's complete add-ons and hides the rest.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "progression/AddOnsType.h"
#include "runner/LittleSolvaniManager.h"

namespace engine {
class ComponentKinds;
class GameObject;
} // namespace engine

class CharacterAdonsCustomization : public engine::Component {
public:
    struct Entry {
        AddOnsType adontype = AddOnsType::NONE;
        std::vector<engine::Handle<engine::GameObject>> m_Object;
    };

    // Set in the scene.
    LittleSolvaniManager::Character m_character = LittleSolvaniManager::Character::SOLVANI;
    std::vector<Entry> m_List;

    // "m_character" by name, "m_List" as [{"adontype": "CROWN", "m_Object": [paths]}, ...].
    static void defineKind(engine::ComponentKinds& kinds);

    void onEnable() override { UpdateAdons(); }
    void UpdateAdons();
};
