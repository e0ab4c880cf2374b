#pragma once
// The boss of the main scene: its body, effects and the four components, reset and waiting for a run.
class AIBrain;

namespace BossScene {
AIBrain& Build();
}
