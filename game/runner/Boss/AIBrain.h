#pragma once
// The boss: the opponent who runs ahead of the hero in the lanes and fights the boss battles. So far
// it holds its kind, which picks its sounds.
#include "engine/Component.h"

enum class EnemyAIType : int { Rezudaza = 0, Rurid = 1, Puppy = 2, Putana = 3 };

class AIBrain : public engine::Component {
public:
    // Set on the scene object.
    EnemyAIType enemyType = EnemyAIType::Rezudaza;
};
