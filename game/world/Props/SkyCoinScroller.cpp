/*
 * Shifts its object back by the generator's delta in each update, and leaves it in place while the
 * game is paused or no generator exists.
 */
#include "world/Props/SkyCoinScroller.h"

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"

void SkyCoinScroller::update() {
    const GameManager* game = GameManager::instance.get();
    if (game && game->_gamePaused) return;
    const InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    if (!generator) return;
    transform().setPosition(transform().position() - generator->delta);
}
