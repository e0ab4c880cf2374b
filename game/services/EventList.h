#pragma once
// A service-layer event: handlers fire in the order they were added; an event with no handler is not
// raised at all (callers test HasSubscribers first where the difference matters for logging).
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <class... Args> class EventList {
public:
    using Handler = std::function<void(Args...)>;
    // Identifies one added handler, for removal.
    using Token = std::uint64_t;

    Token Add(Handler handler) {
        const Token token = ++lastToken_;
        handlers_.push_back({token, std::move(handler)});
        return token;
    }
    void Remove(Token token) {
        std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
    }
    void Clear() { handlers_.clear(); }
    bool HasSubscribers() const { return !handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }

    // A handler added or removed while the event fires takes effect from the next raise.
    void Invoke(Args... args) const {
        if (handlers_.empty()) return;
        const std::vector<Entry> snapshot = handlers_;
        for (const Entry& e : snapshot)
            if (e.handler) e.handler(args...);
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    Token lastToken_ = 0;
};
