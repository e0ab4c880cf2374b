#pragma once
// Runs the runtime's web requests: one worker thread drives every transfer through a libcurl multi
// handle, a second does the heavy work some requests ask on their bodies; finished transfers wait in
// a queue until the next frame's beforeUpdate hands them to their requests on the main thread.
// Destroying the module (with its runtime) aborts what is in flight and joins the workers, so no
// callback ever runs after the runtime is gone.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Runtime.h"
#include "engine/web/WebRequest.h"

namespace engine {

class WebTransfer;

class WebRequestModule : public RuntimeModule {
public:
    explicit WebRequestModule(Runtime& runtime);
    ~WebRequestModule() override;

    void beforeUpdate() override;

    // Main thread only.
    void start(const std::shared_ptr<WebRequest>& request);
    void abort(WebRequest& request);
    size_t inFlightCount() const { return inFlight_.size(); }

private:
    void ensureWorker();
    void ensureBodyWorker();
    void run();
    void runBodyWork();

    Runtime& runtime_;
    uint64_t nextId_ = 1;
    std::map<uint64_t, std::shared_ptr<WebRequest>> inFlight_;
    // Sent while offline: they fail on the next frame.
    std::vector<std::pair<std::shared_ptr<WebRequest>, std::string>> failNextFrame_;

    // Shared with the worker.
    struct Shared;
    std::unique_ptr<Shared> shared_;
    std::thread worker_;
    // Runs requests' body work (see WebRequest::setBodyWork) off the transfer thread.
    std::thread bodyWorker_;
};

} // namespace engine
