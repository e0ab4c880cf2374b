#pragma once
// Base of the plain classes that exist once per launch. A subclass keeps every constructor out of
// reach except the one taking the base's Token, which only the base can make:
//
//   class Settings : public Singleton<Settings> {
//   public:
//       explicit Settings(Token) {}
//   };
#include <memory>
#include <mutex>
#include <type_traits>

#include "core/Singletons/ISingleton.h"
#include "engine/Runtime.h"

template <class T> class Singleton {
public:
    class Token {
        friend class Singleton<T>;
        Token() = default;
    };

    class LockObject {
    public:
        bool IsInstanceBeingCreated = false;
        std::recursive_mutex monitor;
    };

    virtual ~Singleton() = default;

    // The launch's single T, made on first use.
    static T& Instance() {
        static_assert(
            !std::is_default_constructible_v<T>,
            "T has at least one accesible ctor making it impossible to enforce singleton behaviour");
        State& state = engine::Runtime::current().module<State>();
        std::lock_guard lock(s_lockobj.monitor);
        if (!state.s_tInstance) {
            s_lockobj.IsInstanceBeingCreated = true;
            state.s_tInstance = std::make_unique<T>(Token{});
            s_lockobj.IsInstanceBeingCreated = false;
            if constexpr (std::is_base_of_v<ISingleton, T>)
                static_cast<ISingleton&>(*state.s_tInstance).OnInstanceCreated();
        }
        return *state.s_tInstance;
    }

    static bool IsInstanceBeingCreated() {
        std::lock_guard lock(s_lockobj.monitor);
        return s_lockobj.IsInstanceBeingCreated;
    }

    virtual void Initialize() {}

protected:
    Singleton() = default;

private:
    // The instance lives as long as its launch (each Runtime is one launch).
    struct State : engine::RuntimeModule {
        explicit State(engine::Runtime&) {}
        std::unique_ptr<T> s_tInstance;
    };
    static inline LockObject s_lockobj;
};
