#pragma once
// One subscription to GameManager's pause event, held by a prop between its enable and disable
// steps. The handler must guard its owner itself (capture a handle): the event may outlive it.
#include <functional>

#include "core/GameManager.h"
#include "engine/Handle.h"

class PauseListener {
public:
    PauseListener() = default;
    PauseListener(const PauseListener&) = delete;
    PauseListener& operator=(const PauseListener&) = delete;
    ~PauseListener() { Remove(); }

    void Add(std::function<void(bool)> handler) {
        Remove();
        GameManager* game = GameManager::instance.get();
        if (!game) return;
        token_ = game->onPauseGame.Add(std::move(handler));
        owner_ = engine::Handle<GameManager>(game);
    }
    void Remove() {
        if (GameManager* game = owner_.get()) game->onPauseGame.Remove(token_);
        owner_.reset();
    }

private:
    EventList<bool>::Token token_ = 0;
    engine::Handle<GameManager> owner_;
};
