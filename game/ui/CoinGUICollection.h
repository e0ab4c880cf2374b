#pragma once
// The coin fly-in of the in-run display: each picked-up coin flies as an interface coin to the coin
// counter and is credited when it lands. Its coins are pooled and reused in ring order; the pool grows
// only while the slot that comes up next is still flying. While coins fly, the screen dump's header
// shows how many ("coinsInFlight").
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "services/EventList.h"

namespace engine {
class GameObject;
class Template;
class Transform;
namespace ui {
class UIRoot;
}
} // namespace engine

class CameraController;
class GameManager;

class CoinGUICollection : public engine::Component {
public:
    struct CoinValueObject {
        engine::Handle<engine::GameObject> coinGameObject;
        int coinValue = 0;
    };

    static inline engine::Handle<CoinGUICollection> instance;

    // Set in the scene.
    std::shared_ptr<const engine::Template> guiCoin;
    engine::Handle<engine::GameObject> collectionPoint;
    engine::Vector3 startPoint{};
    // Where coins fly while the coin magnet is active.
    engine::Vector3 coinPoint{};
    float collectionSpeed = 20;

    void awake() override { instance = this; }
    void start() override;
    void update() override;
    void onDestroy() override;

    void coinCollected(int coinValue);
    int getAnimatingCoins() const { return static_cast<int>(activeCoins.size()); }
    // Lands every coin in flight at once.
    void gameOver();
    void gamePaused(bool paused) { setEnabled(!paused); }

private:
    CoinValueObject* coinFromPool();
    void disableCoin(size_t index);
    void publishInFlight();

    std::vector<std::unique_ptr<CoinValueObject>> pool;
    size_t poolIndex = 0;
    std::vector<CoinValueObject*> activeCoins;
    engine::Handle<GameManager> gameManager;
    engine::Handle<CameraController> cameraController;
    engine::Handle<engine::ui::UIRoot> uiRoot;
    EventList<bool>::Token pauseToken_ = 0;
};
