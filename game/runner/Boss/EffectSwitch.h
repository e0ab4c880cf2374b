#pragma once
// What the effect managers of the opponents and boxes share: an effect is a scene object played by
// switching it off and on again, which restarts whatever it holds, and particle systems that stand
// still while the game is paused.
#include <vector>

#include "engine/Handle.h"

namespace engine {
class GameObject;
class ParticleSystem;
} // namespace engine

namespace EffectSwitch {

using Systems = std::vector<engine::Handle<engine::ParticleSystem>>;

// On: off then on, so a showing effect starts over. Off: on then off. A missing effect is ignored.
void Restart(engine::GameObject* effect, bool play);
// Pauses the systems that are playing; only those play again on ResumeSystems.
void PauseSystems(const Systems& systems);
void ResumeSystems(const Systems& systems);
void StopSystems(const Systems& systems);
// GameManager's paused flag; false without a GameManager.
bool GamePaused();

} // namespace EffectSwitch
