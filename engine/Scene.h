#pragma once
// Scenes are builder functions registered by name. loadScene() is asynchronous: the new scene becomes
// current on a later frame, with a progress value meanwhile; objects kept by dontDestroyOnLoad() live on.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Runtime;

class Scene {
public:
    Scene(std::string name, bool persistent);
    ~Scene();
    const std::string& name() const { return name_; }
    bool isPersistent() const { return persistent_; }
    std::vector<GameObject*> rootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

private:
    friend class Runtime;
    friend class GameObject;
    std::string name_;
    bool persistent_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

class AsyncOperation {
public:
    explicit AsyncOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}
    const std::string& sceneName() const { return sceneName_; }
    // Rises to 0.9 while loading; 1 once the scene is current.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // When false, loading stops at 0.9 until it is set again.
    bool allowSceneActivation = true;

private:
    friend class Runtime;
    std::string sceneName_;
    float progress_ = 0;
    bool done_ = false;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    static void registerScene(std::string name, SceneBuilder builder);
    static std::shared_ptr<AsyncOperation> loadScene(std::string_view name);
    static std::shared_ptr<AsyncOperation> loadScene(int buildIndex);
    static Scene& activeScene();
    static bool isRegistered(std::string_view name);
};

} // namespace engine
