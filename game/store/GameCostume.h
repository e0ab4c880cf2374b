#pragma once
// The in-run hero's outfit: its shirt, pant and shoe meshes, dressed from the saved outfit and the
// wardrobe's current materials at every run start. A worn piece not owned is swapped for the
// default piece of its kind, in the saved record too.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class ComponentKinds;
class GameObject;
} // namespace engine

class GameCostume : public engine::Component {
public:
    // Set in the template: the hero's meshes by slot.
    std::vector<engine::Handle<engine::GameObject>> Shirt_Type;
    std::vector<engine::Handle<engine::GameObject>> Pant_Type;
    std::vector<engine::Handle<engine::GameObject>> Shoe_Type;

    // Run starts dressed so far; the run log names the outfit once a run's dressing is done.
    int timesDressed = 0;

    static void defineKind(engine::ComponentKinds& kinds);

    void SetCharacterCostume();
    // What the hero wears, for the run log: "shirt 3 (slot 2, material 5), pant 0 ..., shoes 1 ...".
    static std::string Describe();
};
