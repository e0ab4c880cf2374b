#pragma once
// The wardrobe's preview model in the main scene, read from data/Store/WardrobeModel.json: it wakes
// with the scene (so the first run is dressed) and then hides until the clothes page shows it.
#include <string_view>

class StoreViewCustomCharacter;

namespace engine {
class GameObject;
class ComponentKinds;
} // namespace engine

namespace WardrobeScene {
inline constexpr const char* FileName = "Store/WardrobeModel.json";

void DefineKinds(engine::ComponentKinds& kinds);
// Null (logged) when the file is missing or wrong; the game then runs without a wardrobe model.
StoreViewCustomCharacter* Build(std::string_view text, std::string_view source);
StoreViewCustomCharacter* Build();
} // namespace WardrobeScene
