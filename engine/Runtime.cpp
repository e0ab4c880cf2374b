/*
 * Drives the engine frame by frame: step() advances time, runs posted work and component
 * callbacks, and then frees what was destroyed and switches scenes. A component enters through
 * registerComponent, is woken at once or when a wake batch closes, is started by a later step, and
 * from then on refreshState keeps it in or out of the lists the frame walks. Destruction is
 * deferred: requests queue up, callbacks run first and memory goes last, so raw component pointers
 * held during a frame stay valid until processDestroys. Scene loads are queued in the same way and
 * finish at the end of a step, when no component callback is running.
 */
#include "engine/Runtime.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <random>
#include <unistd.h>

#include "engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// A plain pointer without a lock; each runtime remembers the one it displaced in previous_, so
// runtimes can nest.
Runtime* currentRuntime = nullptr;

// create_directories returns true only when it made a new folder, so a name that already exists
// counts as a collision and another number is drawn. After 100 failed attempts the fixed fallback
// name is returned without being created here.
std::string makeTempFolder() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path p = fs::temp_directory_path() / ("runner-save-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(rd() % 1000000000u));
        std::error_code ec;
        if (fs::create_directories(p, ec)) return p.string();
    }
    return (fs::temp_directory_path() / "runner-save").string();
}

// Looks in the executable's folder and up to three parents. For /a/b/c/bin/app it tries
// /a/b/c/bin/data, /a/b/c/data, /a/b/data and /a/data. The fallback under the working directory is
// returned whether or not it exists.
std::string findDataFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    fs::path dir = ec ? fs::current_path() : exe.parent_path();
    for (int up = 0; up < 4 && !dir.empty(); ++up) {
        if (fs::is_directory(dir / "data", ec)) return (dir / "data").string();
        // The root is its own parent, so the climb would stay there.
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return (fs::current_path() / "data").string();
}

// Failures are logged and absorbed: one callback that throws must not leave the frame half done.
template <class F> void guarded(const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::error(std::string(what) + " failed: " + e.what());
    } catch (...) {
        Log::error(std::string(what) + " failed");
    }
}
} // namespace

// Members are initialised in declaration order: settings_ comes before random_, which reads the
// seed from it, and time_ before routines_, which keeps a reference to it. Keep that order in the
// class.
Runtime::Runtime(RuntimeSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed), routines_(time_) {
    // ownedSaveFolder_ is filled only for a folder made here, and the destructor removes only that
    // one. A folder named in the settings outlives the runtime.
    if (settings_.saveFolder.empty()) {
        ownedSaveFolder_ = makeTempFolder();
        settings_.saveFolder = ownedSaveFolder_;
    } else {
        std::error_code ec;
        fs::create_directories(settings_.saveFolder, ec);
    }
    if (settings_.dataFolder.empty()) settings_.dataFolder = findDataFolder();
    prefs_ = std::make_unique<PrefsStore>(settings_.saveFolder);
    prefs_->load();
    active_ = std::make_unique<Scene>("", false);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", true);
    previous_ = currentRuntime;
    currentRuntime = this;
}

// With B created inside A, destroying B makes A current again. Destroying a runtime that is not
// the current one leaves the current one in place.
Runtime::~Runtime() {
    Runtime* outer = currentRuntime;
    currentRuntime = this; // callbacks during teardown read this runtime
    shutdown();
    currentRuntime = (outer == this) ? previous_ : outer;
    if (!ownedSaveFolder_.empty()) {
        std::error_code ec;
        fs::remove_all(ownedSaveFolder_, ec);
    }
}

void Runtime::shutdown() {
    shuttingDown_ = true;
    // Only roots are asked, since teardownObject reaches their children. Modules go after the
    // objects so that onDisable and onDestroy can still use them.
    for (Scene* scene : {active_.get(), persistent_.get()})
        for (auto& object : scene->objects_)
            if (!object->transform().parent()) object->destroy();
    processDestroys();
    routines_.clear();
    modules_.clear();
    moduleIndex_.clear();
}

// Ends the process when there is no runtime, so callers need no null check; code that can run
// without one uses currentOrNull.
Runtime& Runtime::current() {
    if (!currentRuntime) {
        Log::error("Runtime::current: no runtime exists");
        std::abort();
    }
    return *currentRuntime;
}

Runtime* Runtime::currentOrNull() { return currentRuntime; }

// ---- frame ----------------------------------------------------------------------------------------

template <class F> void Runtime::forEachRunnable(F&& call) {
    // Orders run from low to high. Map entries are not erased when their list empties, so the list
    // reference survives whatever a callback does. A component added under an order already passed
    // waits for the next pass.
    for (auto& [order, list] : runnable_) {
        // Callbacks show, hide, enable and destroy: after a change the pass goes on with the first
        // component created after the one it called last, so each is called at most once, in order.
        std::vector<Component*>& items = list.items;
        size_t i = 0;
        while (i < items.size()) {
            Component* c = items[i];
            const uint64_t sequence = c->sequence_;
            const uint64_t changes = list.changes;
            guarded("Component callback", [&] { call(*c); });
            if (list.changes == changes) {
                ++i;
                continue;
            }
            // With sequences 3, 5, 8, suppose the call on 5 removes both 3 and 5. The list is now
            // just 8, and the search for the first sequence above 5 gives index 0. Simply adding
            // one to the old index 1 would have skipped 8.
            i = static_cast<size_t>(
                std::upper_bound(items.begin(), items.end(), sequence,
                                 [](uint64_t s, const Component* x) { return s < x->sequence_; }) -
                items.begin());
        }
    }
}

void Runtime::step(double frameSeconds) {
    currentRuntime = this;

    // A negative frame length counts as zero, so time cannot run backwards.
    const int64_t frameTicks = secondsToTicks(std::max(0.0, frameSeconds));
    // Must come before advance: the pacing sum adds frameTicks to the time reached by the previous
    // frame.
    paceToWallClock(frameTicks);
    time_.advance(frameTicks);

    {
        // The lock covers only the swap. An action may therefore post another one without
        // deadlock; it lands in posted_ and runs next frame.
        std::lock_guard lock(postedMutex_);
        draining_.swap(posted_);
    }
    for (auto& action : draining_) guarded("Posted action", action);
    draining_.clear();
    // Walked by index because a callback may create a module, which can reallocate the vector. A
    // module added this way is reached in the same loop.
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->beforeUpdate();

    input_.poll();

    // Components on objects that stay hidden (pooled copies, templates) wait here frame after frame:
    // only those that can start now are ordered. Order and sequence together are unique, so a plain
    // sort (which needs no buffer) gives the same order as a stable one.
    starting_.swap(needsStart_);
    const auto canStart = [](const Component* c) {
        return c->enabled_ && c->gameObject_->activeInHierarchy_ && c->awoken_;
    };
    // After the swap needsStart_ is empty. It takes back the components that cannot start yet, as
    // well as those created by the start() calls below, which wait for the next frame.
    for (Component* c : starting_) {
        if (c->destroying_) continue;
        (canStart(c) ? startable_ : needsStart_).push_back(c);
    }
    std::sort(startable_.begin(), startable_.end(), [](const Component* a, const Component* b) {
        return a->order_ != b->order_ ? a->order_ < b->order_ : a->sequence_ < b->sequence_;
    });
    for (size_t i = 0; i < startable_.size(); ++i) {
        Component* c = startable_[i];
        if (c->destroying_) continue;
        // An earlier start may have hidden or disabled it.
        if (!canStart(c)) {
            needsStart_.push_back(c);
            continue;
        }
        // Set before the call so that the component joins the run list now and gets update() in
        // this same frame. It also means a start() that throws is not tried again.
        c->started_ = true;
        refreshState(*c);
        guarded("start", [c] { c->start(); });
    }
    startable_.clear();
    starting_.clear();
    // Zero means no scene has been activated yet. If the first one activates in frame 20, the
    // field becomes 21 and the report goes out in frame 21 only.
    if (runningReportFrame_ != 0 && runningReportFrame_ == time_.frameCount) setApplicationPause(false);

    // With a fixed step of 20000 ticks, 5000 banked and a frame of 50000, the bank holds 55000:
    // two steps run and 15000 carry over. The outer test matters because a step of zero would
    // never drain the bank.
    if (time_.fixedDeltaTicks > 0) {
        time_.fixedBankTicks += time_.scaledDeltaTicks;
        while (time_.fixedBankTicks >= time_.fixedDeltaTicks) {
            time_.fixedBankTicks -= time_.fixedDeltaTicks;
            time_.inFixedStep = true;
            forEachRunnable([](Component& c) { c.fixedUpdate(); });
            time_.inFixedStep = false;
        }
    }

    forEachRunnable([](Component& c) { c.update(); });
    routines_.runPass();
    routines_.sweep();
    forEachRunnable([](Component& c) { c.lateUpdate(); });
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->afterLateUpdate();
    routines_.runEndOfFramePass();
    routines_.sweep();
    // Comes after both routine passes, so objects destroyed during the frame keep their memory
    // while its callbacks and routines can still refer to them.
    processDestroys();
    updateSceneLoads();

    if (quitRequested_ && !quitDelivered_) {
        // Set before delivery so that quitting() is already true inside the callbacks and another
        // quit() cannot repeat them.
        quitDelivered_ = true;
        deliver([](Component& c) { c.onApplicationQuit(); });
    }
}

void Runtime::paceToWallClock(int64_t frameTicks) {
    // Forgetting the start point while idle makes the next piece of work measure from its own
    // beginning, not from a time when the two clocks ran apart.
    if (!settings_.paceOutsideWork || outsideWork_->pending() == 0) {
        pacing_ = false;
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!pacing_) {
        pacing_ = true;
        paceWallStart_ = now;
        paceGameStartTicks_ = time_.unscaledTicks;
    }
    // One tick is one microsecond. In the third frame of 20000 ticks since pacing began, 40000
    // have passed and this frame adds 20000, so it is due 60 ms after the start. Measuring from a
    // fixed start keeps the lateness of single frames from adding up.
    const auto due =
        paceWallStart_ + std::chrono::microseconds(time_.unscaledTicks + frameTicks - paceGameStartTicks_);
    // Work that ends mid-wait ends the wait: its answer is handed over in this frame.
    if (!outsideWork_->waitUntilIdleOr(due)) pacing_ = false;
}

void Runtime::postToMainThread(std::function<void()> action) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(action));
}

// Unlike the frame's run lists, this also reaches components that are awake but not yet started.
// The index loop allows a callback to add components to the bucket being walked.
void Runtime::deliver(const std::function<void(Component&)>& call) {
    for (auto& [order, bucket] : buckets_)
        for (size_t i = 0; i < bucket.size(); ++i) {
            Component* c = bucket[i];
            if (c && c->awoken_ && !c->destroying_ && c->enabled_ && c->gameObject_->activeInHierarchy_)
                guarded("Application event", [&] { call(*c); });
        }
}

void Runtime::setApplicationPause(bool paused) {
    // Stored first, so a callback that asks applicationPaused() gets the new value.
    paused_ = paused;
    deliver([paused](Component& c) { c.onApplicationPause(paused); });
}

void Runtime::setApplicationFocus(bool focused) {
    focused_ = focused;
    deliver([focused](Component& c) { c.onApplicationFocus(focused); });
}

void Runtime::openDeepLink(const std::string& url) {
    settings_.launchUrl = url;
    // Handlers may add or remove handlers while being called, so a copy is walked. One removed
    // during the walk is still called this time, and one added has to wait for the next link.
    auto handlers = deepLinkHandlers_;
    for (auto& [token, handler] : handlers) handler(url);
}

// Tokens count up from 1 and are not handed out again, so removing with an old token cannot hit a
// newer handler.
int Runtime::addDeepLinkHandler(std::function<void(const std::string&)> handler) {
    deepLinkHandlers_[++nextDeepLinkToken_] = std::move(handler);
    return nextDeepLinkToken_;
}

void Runtime::removeDeepLinkHandler(int token) { deepLinkHandlers_.erase(token); }

// Includes hidden, disabled and dying components; visitors filter for themselves, as
// findObjectOfType does. A visitor may create components, but those under an order already passed
// are not visited.
void Runtime::forEachComponent(const std::function<void(Component&)>& visit) {
    for (auto& [order, bucket] : buckets_)
        for (size_t i = 0; i < bucket.size(); ++i)
            if (Component* c = bucket[i]) visit(*c);
}

// Components waiting to be destroyed still count until processDestroys clears the buckets.
size_t Runtime::componentCount() const {
    size_t n = 0;
    for (auto& [order, bucket] : buckets_) n += bucket.size();
    return n;
}

size_t Runtime::objectCount() const { return active_->objects_.size() + persistent_->objects_.size(); }

// ---- components -----------------------------------------------------------------------------------

void Runtime::registerComponent(Component& c) {
    // order_ must be final by now: it picks the bucket here, and refreshState uses it to find the
    // run list again on removal. Sequences only grow, so appending keeps each bucket in creation
    // order.
    c.runtime_ = this;
    c.sequence_ = nextSequence_++;
    buckets_[c.order_].push_back(&c);
    needsStart_.push_back(&c);
    refreshState(c);
    // A component on an inactive object is registered but not woken; it stays in needsStart_,
    // where a missing awake also holds back start().
    if (!c.gameObject_->activeInHierarchy_) return;
    if (wakeBatchDepth_ > 0)
        pendingWake_.push_back(&c);
    else
        wake(c);
}

void Runtime::refreshState(Component& c) {
    // Live does not require start(), while runnable does. A new enabled component on an active
    // object is live at once but gets no update() until step() has started it.
    const bool live = !c.destroying_ && c.enabled_ && c.gameObject_->activeInHierarchy_;
    const bool runnable = live && c.started_;
    if (runnable != c.runnable_) {
        c.runnable_ = runnable;
        RunList& list = runnable_[c.order_];
        auto at = std::lower_bound(list.items.begin(), list.items.end(), c.sequence_,
                                   [](const Component* x, uint64_t s) { return x->sequence_ < s; });
        if (runnable)
            list.items.insert(at, &c);
        else if (at != list.items.end() && *at == &c)
            list.items.erase(at);
        // Tells a forEachRunnable pass in progress that its index may be stale.
        ++list.changes;
    }
    if (live != c.live_) {
        // Stored before the callback, so a nested refreshState with the same state does not report
        // it twice.
        c.live_ = live;
        guarded("liveChanged", [&c, live] { c.liveChanged(live); });
    }
}

void Runtime::wake(Component& c) {
    if (c.destroying_ || !c.gameObject_->activeInHierarchy_) return;
    if (!c.awoken_) {
        // Marked before the call, so awake() runs at most once even if it throws or leads back
        // here.
        c.awoken_ = true;
        guarded("awake", [&c] { c.awake(); });
    }
    // Everything is checked again because awake() may have disabled, hidden or destroyed the
    // component. enabledCalled_ records that an onDisable is owed later.
    if (c.enabled_ && !c.enabledCalled_ && !c.destroying_ && c.gameObject_->activeInHierarchy_) {
        c.enabledCalled_ = true;
        guarded("onEnable", [&c] { c.onEnable(); });
    }
}

void Runtime::closeWakeBatch() {
    if (--wakeBatchDepth_ > 0) return;
    while (!pendingWake_.empty()) {
        std::vector<Component*> batch;
        // The depth is already zero here, so components created by an awake() wake at once, and a
        // batch opened inside one drains itself. Working on a local vector keeps such nested
        // batches from changing the one being walked.
        batch.swap(pendingWake_);
        std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
            return a->order_ != b->order_ ? a->order_ < b->order_ : a->sequence_ < b->sequence_;
        });
        for (Component* c : batch) wake(*c);
    }
}

// ---- destruction ----------------------------------------------------------------------------------

void Runtime::queueDestroy(GameObject& object) { objectDestroyQueue_.emplace_back(&object); }
// Queued as handles, which processDestroys tests for null before use. Asking twice is harmless,
// since tornDown_ and removed_ stop the second teardown.
void Runtime::queueDestroy(Component& component) { componentDestroyQueue_.emplace_back(&component); }

void Runtime::teardownComponent(Component& c) {
    if (c.tornDown_) return;
    c.tornDown_ = true;
    // Set before refreshState so that it takes the component out of the run list before any
    // teardown callback runs.
    c.destroying_ = true;
    refreshState(c);
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        guarded("onDisable", [&c] { c.onDisable(); });
    }
    // A component that was never awake gets no onDestroy.
    if (c.awoken_) guarded("onDestroy", [&c] { c.onDestroy(); });
    // Comes after the callbacks, so a routine started in onDisable or onDestroy is stopped too.
    routines_.stopAll(&c);
    doomedComponents_.push_back(&c);
}

void Runtime::teardownObject(GameObject& object) {
    if (object.removed_) return;
    object.removed_ = true;
    // An object's own components go before those of its children. Both loops use an index and
    // reread the size, so anything a callback adds to this object is torn down as well.
    for (size_t i = 0; i < object.components_.size(); ++i) teardownComponent(*object.components_[i]);
    for (size_t i = 0; i < object.transform_.children_.size(); ++i)
        teardownObject(object.transform_.children_[i]->gameObject());
    doomedObjects_.push_back(&object);
}

void Runtime::processDestroys() {
    if (objectDestroyQueue_.empty() && componentDestroyQueue_.empty()) return;
    // onDestroy may ask for more destroys; they are handled in the same sweep.
    // Each queue trades places with an empty one that keeps its capacity for the next sweep.
    while (!objectDestroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Callbacks add to the queue, not to the list being walked, and the outer loop then picks
        // up the new requests.
        componentDestroying_.swap(componentDestroyQueue_);
        for (auto& h : componentDestroying_)
            if (Component* c = h.get()) teardownComponent(*c);
        componentDestroying_.clear();
        objectDestroying_.swap(objectDestroyQueue_);
        for (auto& h : objectDestroying_)
            if (GameObject* o = h.get()) teardownObject(*o);
        objectDestroying_.clear();
    }
    // Routine frames go before their owners' memory.
    routines_.sweep();

    auto doomed = [](Component* c) { return c == nullptr || c->tornDown_; };
    // Every list of raw pointers is cleared of torn-down components before their memory goes; the
    // run lists were already updated by teardownComponent.
    for (auto& [order, bucket] : buckets_) std::erase_if(bucket, doomed);
    std::erase_if(needsStart_, doomed);
    std::erase_if(pendingWake_, doomed);

    // Detaching touches the parent, so it is done for all doomed objects while they all still
    // exist.
    for (GameObject* o : doomedObjects_) o->transform_.detachFromParent();
    for (Component* c : doomedComponents_) {
        GameObject* owner = c->gameObject_;
        // Only a component destroyed on its own is freed here. One whose object was removed goes
        // with that object below.
        if (!owner->removed_)
            std::erase_if(owner->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    if (!doomedObjects_.empty()) {
        auto removed = [](const std::unique_ptr<GameObject>& o) { return o->removed_; };
        std::erase_if(active_->objects_, removed);
        std::erase_if(persistent_->objects_, removed);
    }
    doomedComponents_.clear();
    doomedObjects_.clear();
}

// ---- scenes ---------------------------------------------------------------------------------------

void Runtime::registerScene(std::string name, SceneBuilder builder) {
    // Registering a known name again replaces its builder but keeps its build index. The name is
    // copied here because the next line moves it away.
    if (!builders_.count(name)) buildOrder_.push_back(name);
    builders_[std::move(name)] = std::move(builder);
}

std::shared_ptr<AsyncOperation> Runtime::loadScene(int buildIndex) {
    // With two scenes registered, only 0 and 1 are valid. Other values give a null operation,
    // which the caller has to check for.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildOrder_.size())) {
        Log::error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: it is not registered");
        return nullptr;
    }
    return loadScene(buildOrder_[static_cast<size_t>(buildIndex)]);
}

int Runtime::buildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildOrder_.size(); ++i)
        if (buildOrder_[i] == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AsyncOperation> Runtime::loadScene(std::string_view name) {
    if (!isSceneRegistered(name)) {
        Log::error("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>(std::string(name));
    // Only queues the load. Timing uses unscaled ticks, so a time scale of 0 does not hold it up.
    loads_.push_back({op, time_.unscaledTicks, time_.frameCount});
    return op;
}

void Runtime::updateSceneLoads() {
    if (loads_.empty()) return;
    // Only the front load is handled, so one that withholds activation blocks those behind it.
    // Their clocks still run from their own requests.
    PendingLoad& load = loads_.front();
    double elapsed = ticksToSeconds(time_.unscaledTicks - load.startRealTicks);
    double share = settings_.sceneLoadSeconds > 0 ? elapsed / settings_.sceneLoadSeconds : 1.0;
    // With 0.3 seconds to load, 0.15 elapsed gives a share of 0.5 and a progress of 0.45. It stops
    // at 0.9 until the scene is activated.
    load.op->progress_ = static_cast<float>(std::min(0.9, 0.9 * share));
    // The frame test keeps even a load time of zero from switching scenes in the frame of the
    // request.
    bool loaded = share >= 1.0 && time_.frameCount > load.requestedFrame;
    if (!loaded || !load.op->allowSceneActivation) return;
    // Erasing ends the life of what load refers to, so the operation is held separately. It leaves
    // the queue before activation because a builder or awake() may call loadScene and grow the
    // vector.
    auto op = load.op;
    loads_.erase(loads_.begin());
    activateScene(op->sceneName());
    op->progress_ = 1.0f;
    op->done_ = true;
}

void Runtime::activateScene(const std::string& name) {
    for (auto& object : active_->objects_)
        if (!object->transform().parent()) object->destroy();
    // The old scene's objects get their callbacks and are freed before the new scene exists; the
    // persistent scene is left alone.
    processDestroys();
    active_ = std::make_unique<Scene>(name, false);
    Scene* previousBuilding = building_;
    building_ = active_.get();
    {
        // The batch closes before building_ is restored, so awake() sees the whole scene built,
        // and objects it creates go into that scene.
        WakeBatch batch(*this);
        builders_[name](*active_);
    }
    building_ = previousBuilding;
    if (runningReportFrame_ == 0) runningReportFrame_ = time_.frameCount + 1;
    Log::debug("Scene loaded: " + name);
}

GameObject& Runtime::createObject(std::string name) {
    // While a builder runs, objects go to its scene; otherwise to the active one. The returned
    // reference survives growth of the vector, which moves only the owning pointers.
    Scene& scene = building_ ? *building_ : *active_;
    scene.objects_.push_back(std::make_unique<GameObject>(*this, scene, std::move(name)));
    return *scene.objects_.back();
}

void Runtime::moveSubtreeToScene(GameObject& root, Scene& target) {
    if (root.scene_ == &target) return;
    Scene& source = *root.scene_;
    // The list grows while it is walked, which gathers all descendants, parents before children.
    // Only ownership moves afterwards, so pointers and references to the objects stay valid.
    std::vector<GameObject*> subtree{&root};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* child : subtree[i]->transform_.children_) subtree.push_back(&child->gameObject());
    for (GameObject* o : subtree) {
        auto it = std::find_if(source.objects_.begin(), source.objects_.end(),
                               [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
        if (it == source.objects_.end()) continue;
        target.objects_.push_back(std::move(*it));
        source.objects_.erase(it);
        o->scene_ = &target;
    }
}

// ---- scene objects --------------------------------------------------------------------------------

Scene::Scene(std::string name, bool persistent) : name_(std::move(name)), persistent_(persistent) {}
Scene::~Scene() = default;

// Leaves out objects already marked for destruction, although the scene still owns them until
// processDestroys.
std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->transform().parent() && !o->isBeingDestroyed()) roots.push_back(o.get());
    return roots;
}

// These forwards go through Runtime::current(), so calling any of them without a runtime ends the
// process.
void SceneManager::registerScene(std::string name, SceneBuilder builder) {
    Runtime::current().registerScene(std::move(name), std::move(builder));
}
std::shared_ptr<AsyncOperation> SceneManager::loadScene(std::string_view name) {
    return Runtime::current().loadScene(name);
}
std::shared_ptr<AsyncOperation> SceneManager::loadScene(int buildIndex) {
    return Runtime::current().loadScene(buildIndex);
}
Scene& SceneManager::activeScene() { return Runtime::current().activeScene(); }
bool SceneManager::isRegistered(std::string_view name) { return Runtime::current().isSceneRegistered(name); }

} // namespace engine
