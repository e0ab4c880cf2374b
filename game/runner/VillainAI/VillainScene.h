#pragma once
// The main scene's villain runner, read from one data file: a template of the runner (capsule,
// animator, PlayerAnimation, legs and head with their scene values) that is built in its own road
// frame at the hero. Its start is bound to the run's start. A refused file is logged and the run has
// no villain runner.
#include <string>
#include <string_view>

class GameManager;
class VillainAIController;

namespace VillainScene {

inline constexpr std::string_view FileName = "Runner/VillainRunner.json";

// The kinds the file may use; idempotent.
void DefineKinds();
// Builds the runner from the text; null with the reason in error when it is refused.
VillainAIController* Build(std::string_view json, std::string& error);
// Builds the shipped runner and binds it to the run's start of `game`.
VillainAIController* BuildScene(GameManager* game);
// At the run's start: the hero first, then the spawn point, then the distance to head for.
void Bind(GameManager& game, VillainAIController& villain);

} // namespace VillainScene
