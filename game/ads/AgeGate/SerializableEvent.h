#pragma once
// A named list of callbacks without arguments, bound when a scene is built. A callback that throws is
// logged and the others still run.
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace AgeGate {

class SerializableEvent {
public:
    std::string name;

    void AddListener(std::function<void()> callback) { callbacks.push_back(std::move(callback)); }
    void RemoveAllListeners() { callbacks.clear(); }
    bool HasListeners() const { return !callbacks.empty(); }
    size_t ListenerCount() const { return callbacks.size(); }

    void Invoke() const {
        const auto snapshot = callbacks;
        for (const auto& callback : snapshot) {
            if (!callback) continue;
            try {
                callback();
            } catch (const std::exception& e) {
                engine::Log::error("SerializableEvent " + name + ": callback failed: " + e.what());
            } catch (...) {
                engine::Log::error("SerializableEvent " + name + ": callback failed");
            }
        }
    }

private:
    std::vector<std::function<void()>> callbacks;
};

} // namespace AgeGate
