#pragma once
// A list of handlers the toolkit calls when something happens (value changed, tween finished, ...).
// A handler that throws is logged and the others still run: nothing throws across a frame callback.
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace engine::ui {

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for remove().
    int add(Handler handler) {
        handlers_.emplace_back(++nextId_, std::move(handler));
        return nextId_;
    }
    void remove(int id) {
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }
    void clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    size_t size() const { return handlers_.size(); }

    // Handlers added or removed by a handler take effect from the next call.
    void invoke(Args... args) const {
        auto snapshot = handlers_;
        for (auto& [id, handler] : snapshot) {
            if (!handler) continue;
            try {
                handler(args...);
            } catch (const std::exception& e) {
                Log::error(std::string("ui: event handler failed: ") + e.what());
            } catch (...) {
                Log::error("ui: event handler failed");
            }
        }
    }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 0;
};

} // namespace engine::ui
