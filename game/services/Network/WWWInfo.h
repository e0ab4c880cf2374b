#pragma once
// A legacy web request waiting for disposal on the plugin host's list.
#include <memory>

#include "engine/web/WebRequest.h"

class WWWInfo {
public:
    explicit WWWInfo(std::shared_ptr<engine::WebRequest> request) : www(std::move(request)) {}

    // Stops the request if it is still in flight and lets it go.
    void Dispose() {
        if (www && www->isSent() && !www->isDone()) www->abort();
        www.reset();
        isDisposed = true;
    }

    std::shared_ptr<engine::WebRequest> www;
    bool isDisposed = false;
};
