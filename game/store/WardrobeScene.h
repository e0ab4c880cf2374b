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
// The clothes page's kinds in the interface: the tabs, the tiles (each piece checked as it is read:
// its id in range, a colour of its kind, a price entry unless it is the free default) and holders.
void DefineInterfaceKinds(engine::ComponentKinds& kinds);
// Hands the model the interface's clothes page ("Store/Clothes"): its price tag, buy button, tab
// buttons and grid holders; two tiles of one piece are logged and the second hidden.
void WireClothesPage(StoreViewCustomCharacter& model, engine::GameObject* ui);
// Null (logged) when the file is missing or wrong; the game then runs without a wardrobe model.
StoreViewCustomCharacter* Build(std::string_view text, std::string_view source);
// The model, wired to the interface's clothes page when there is one.
StoreViewCustomCharacter* Build(engine::GameObject* ui);
} // namespace WardrobeScene
