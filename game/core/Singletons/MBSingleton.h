#pragma once
// Base of the scene components that exist once: Instance finds the scene's component of type T or,
// when there is none, creates an object carrying one that survives scene loads. Once a T has been
// destroyed, Instance gives nothing for the rest of the launch.
//
//   class UIManager : public MBSingleton<UIManager> { ... };
//
// A subclass that needs its own onDestroy calls MBSingleton<T>::onDestroy() from it.
#include <mutex>
#include <type_traits>

#include "core/Singletons/ISingleton.h"
#include "core/Singletons/SingletonTypeName.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

template <class T> class MBSingleton : public engine::Component {
public:
    MBSingleton() = default;

    // Null after quitting, or when no runtime is running.
    static T* Instance() {
        engine::Runtime* rt = engine::Runtime::currentOrNull();
        if (!rt) return nullptr;
        State& state = rt->module<State>();
        if (state.applicationIsQuitting) {
            engine::Log::warning(
                "[Singleton] Instance '" + SingletonTypeName(typeid(T)) +
                "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard lock(_lock);
        // The handle reads as null once its component is gone, so a destroyed T is never handed out.
        if (!state._instance) {
            state._instance = rt->findObjectOfType<T>();
            if (rt->findObjectsOfType<T>().size() > 1) {
                engine::Log::error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 "
                    "singleton! Reopenning the scene might fix it.");
                return state._instance.get();
            }
            if (!state._instance) {
                engine::GameObject& singleton =
                    engine::GameObject::create("(singleton) " + SingletonTypeName(typeid(T)));
                state._instance = &singleton.addComponent<T>();
                singleton.dontDestroyOnLoad();
            }
            if constexpr (std::is_base_of_v<ISingleton, T>) {
                if (T* created = state._instance.get())
                    static_cast<ISingleton*>(created)->OnInstanceCreated();
            }
        }
        return state._instance.get();
    }

    void onDestroy() override {
        gameObject().runtime().template module<State>().applicationIsQuitting = true;
    }

    virtual void Initialize() {
        if (engine::Runtime* rt = engine::Runtime::currentOrNull())
            rt->module<State>().applicationIsQuitting = false;
    }

private:
    // The class-wide fields, once per T and per launch (each Runtime is one launch).
    struct State : engine::RuntimeModule {
        explicit State(engine::Runtime&) {}
        engine::Handle<T> _instance;
        bool applicationIsQuitting = false;
    };
    // Recursive like the platform's monitor: a T's wake step may ask for Instance again.
    static inline std::recursive_mutex _lock;
};
