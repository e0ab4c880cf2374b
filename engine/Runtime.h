#pragma once
// The Runtime owns everything global: scenes and their objects, time, prefs, input, the random
// generator, the routine scheduler and the engine modules (physics, web, ...). One is current at a
// time; the static facades (Time, Prefs, Input, Random, SceneManager, Application) read it.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/OutsideWork.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {

struct RuntimeSettings {
    // Empty: a fresh temporary folder, removed with the runtime (what tests want).
    std::string saveFolder;
    // Empty: the "data" folder next to the executable or one of its parents.
    std::string dataFolder;
    uint64_t seed = 1;
    RuntimePlatform platform = RuntimePlatform::Android;
    std::string version = "1.0";
    std::string identifier = "com.studio.runner";
    std::string systemLanguage = "English";
#ifdef NDEBUG
    bool debugBuild = false;
#else
    bool debugBuild = true;
#endif
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalArea;
    // Real seconds a scene takes to load in the background.
    double sceneLoadSeconds = 0.3;
    // Application::runInBackground.
    bool runInBackground = false;
    // Application::targetFrameRate; -1 is the platform default.
    int targetFrameRate = -1;
    // Application::absoluteURL: the link the application was opened with.
    std::string launchUrl;
    // While outside work is pending, a step does not let game time run ahead of the wall clock
    // (see OutsideWork.h). Off only where a test steps time on purpose past real answers.
    bool paceOutsideWork = true;
};

// An engine service with a stage in the frame (physics contacts, web completions, ...). Created on
// first use by Runtime::module<T>() and destroyed after all objects.
class RuntimeModule {
public:
    virtual ~RuntimeModule() = default;
    // Before input and update: deliver results from other threads.
    virtual void beforeUpdate() {}
    // After lateUpdate: trigger contacts.
    virtual void afterLateUpdate() {}
};

class Runtime {
public:
    explicit Runtime(RuntimeSettings settings = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();
    static Runtime* currentOrNull();

    // One frame, in this order:
    //   0. while outside work is pending, wait until the wall clock has caught up with the game
    //      time this frame reaches (measured from when the work began), or until the work is done
    //   1. time advances by frameSeconds (scaled by timeScale for scaled time), frameCount + 1
    //   2. actions posted from other threads, then each module's beforeUpdate
    //   3. input is polled
    //   4. start() of components that have not started (execution order, then creation order);
    //      on the frame after the first scene became current, the application then reports that it
    //      is running: onApplicationPause(false), as a phone does once at start-up
    //   5. fixedUpdate(), once per whole fixed step in the scaled time banked so far (none at time
    //      scale 0; several after a long frame); Time::deltaTime() reads the fixed step meanwhile
    //   6. update() (Animator and Animation run late in it and fire their animation events there)
    //   7. routines whose waits are over (waitSeconds, nextFrame, waitUntil, ...)
    //   8. lateUpdate()
    //   9. each module's afterLateUpdate (trigger enter/stay/exit)
    //  10. routines waiting for the end of the frame
    //  11. deferred destroys (onDisable, onDestroy, then the memory)
    //  12. scene loads: progress, or the switch to the loaded scene
    //  13. quitting: onApplicationQuit once, when quit() was asked
    void step(double frameSeconds);

    const RuntimeSettings& settings() const { return settings_; }
    RuntimeSettings& settings() { return settings_; }
    TimeState& time() { return time_; }
    PrefsStore& prefs() { return *prefs_; }
    InputState& input() { return input_; }
    RandomGenerator& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }

    // Scenes; the order of registration is the build order (index 0 first).
    void registerScene(std::string name, SceneBuilder builder);
    std::shared_ptr<AsyncOperation> loadScene(int buildIndex);
    int buildIndexOf(std::string_view name) const;
    bool isSceneRegistered(std::string_view name) const { return builders_.count(std::string(name)) > 0; }
    std::shared_ptr<AsyncOperation> loadScene(std::string_view name);
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    GameObject& createObject(std::string name);

    // Modules
    template <class T> T& module() {
        auto it = moduleIndex_.find(typeid(T));
        if (it != moduleIndex_.end()) return static_cast<T&>(*it->second);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        moduleIndex_.emplace(typeid(T), owned.get());
        modules_.push_back(std::move(owned));
        return ref;
    }
    template <class T> T* findModule() {
        auto it = moduleIndex_.find(typeid(T));
        return it == moduleIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Thread-safe: the action runs on the main thread at the start of the next frame.
    void postToMainThread(std::function<void()> action);

    // Outside work a game-time wait depends on; game time is paced while any token is held.
    OutsideWorkToken beginOutsideWork() { return OutsideWorkToken(outsideWork_); }
    int outsideWorkPending() const { return outsideWork_->pending(); }

    // Application events, delivered at once to active, enabled components.
    void setApplicationPause(bool paused);
    void setApplicationFocus(bool focused);
    bool applicationPaused() const { return paused_; }
    bool applicationFocused() const { return focused_; }
    // A link that opens the running application: it becomes absoluteURL and reaches every handler.
    void openDeepLink(const std::string& url);
    int addDeepLinkHandler(std::function<void(const std::string&)> handler);
    void removeDeepLinkHandler(int token);
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool quitting() const { return quitDelivered_; }

    // Components of a type in any loaded scene, in execution then creation order.
    template <class T> T* findObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        forEachComponent([&](Component& c) {
            if (found || c.isBeingDestroyed()) return;
            if (!includeInactive && !c.gameObject().activeInHierarchy()) return;
            if (auto* t = dynamic_cast<T*>(&c)) found = t;
        });
        return found;
    }
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        forEachComponent([&](Component& c) {
            if (c.isBeingDestroyed() || (!includeInactive && !c.gameObject().activeInHierarchy())) return;
            if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
        });
        return out;
    }
    void forEachComponent(const std::function<void(Component&)>& visit);
    size_t componentCount() const;
    size_t objectCount() const;

    // While a batch is open, awake/onEnable of new components wait and then run in execution order
    // when the outermost batch closes: scene builds and template instantiation use it.
    class WakeBatch {
    public:
        explicit WakeBatch(Runtime& rt) : rt_(rt) { ++rt_.wakeBatchDepth_; }
        ~WakeBatch() { rt_.closeWakeBatch(); }
        WakeBatch(const WakeBatch&) = delete;
        WakeBatch& operator=(const WakeBatch&) = delete;

    private:
        Runtime& rt_;
    };

private:
    friend class GameObject;
    friend class Component;

    void registerComponent(Component& c);
    // Brings a component's place in the frame's lists in line with its state; called wherever
    // started, enabled, active in hierarchy or being destroyed changes.
    void refreshState(Component& c);
    void wake(Component& c);
    void closeWakeBatch();
    void queueDestroy(GameObject& object);
    void queueDestroy(Component& component);
    void processDestroys();
    void teardownObject(GameObject& object);
    void teardownComponent(Component& component);
    void updateSceneLoads();
    void activateScene(const std::string& name);
    void moveSubtreeToScene(GameObject& root, Scene& target);
    template <class F> void forEachRunnable(F&& call);
    void deliver(const std::function<void(Component&)>& call);
    void shutdown();
    void paceToWallClock(int64_t frameTicks);

    RuntimeSettings settings_;
    std::string ownedSaveFolder_;
    Runtime* previous_ = nullptr;

    TimeState time_;
    std::unique_ptr<PrefsStore> prefs_;
    InputState input_;
    RandomGenerator random_;
    RoutineScheduler routines_;

    std::shared_ptr<OutsideWorkGate> outsideWork_ = std::make_shared<OutsideWorkGate>();
    // Where pacing began, on both clocks; unset while nothing is pending.
    bool pacing_ = false;
    std::chrono::steady_clock::time_point paceWallStart_;
    int64_t paceGameStartTicks_ = 0;

    std::vector<std::unique_ptr<RuntimeModule>> modules_;
    std::map<std::type_index, RuntimeModule*> moduleIndex_;

    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::vector<std::string> buildOrder_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    Scene* building_ = nullptr;
    struct PendingLoad {
        std::shared_ptr<AsyncOperation> op;
        int64_t startRealTicks;
        uint64_t requestedFrame;
    };
    std::vector<PendingLoad> loads_;

    std::map<int, std::vector<Component*>> buckets_;
    // What the frame calls: started, live components, per execution order in creation order. Hidden
    // pool copies and disabled components cost a frame nothing.
    struct RunList {
        std::vector<Component*> items;
        uint64_t changes = 0;
    };
    std::map<int, RunList> runnable_;
    std::vector<Component*> needsStart_;
    std::vector<Component*> starting_;
    std::vector<Component*> startable_;
    std::vector<Component*> pendingWake_;
    int wakeBatchDepth_ = 0;
    uint64_t nextSequence_ = 0;

    std::vector<Handle<GameObject>> objectDestroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    std::vector<Handle<GameObject>> objectDestroying_;
    std::vector<Handle<Component>> componentDestroying_;
    std::vector<Component*> doomedComponents_;
    std::vector<GameObject*> doomedObjects_;

    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> draining_;

    std::map<int, std::function<void(const std::string&)>> deepLinkHandlers_;
    int nextDeepLinkToken_ = 0;
    uint64_t runningReportFrame_ = 0;
    bool paused_ = false;
    bool focused_ = true;
    bool quitRequested_ = false;
    bool quitDelivered_ = false;
    bool shuttingDown_ = false;
};

} // namespace engine
