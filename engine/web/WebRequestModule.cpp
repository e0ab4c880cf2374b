/*
 * Carries requests from the main thread to two workers and back. start() queues a transfer under
 * one mutex; run() drives it with libcurl and queues the outcome, by way of runBodyWork() when the
 * body still needs work; beforeUpdate() matches outcomes to requests by id and runs the callbacks.
 * The workers handle transfers, ids and outcomes, not requests, so an abort never waits for them:
 * an outcome whose id has left inFlight_ is dropped.
 */
#include "engine/web/WebRequestModule.h"

#include <curl/curl.h>

#include <algorithm>
#include <deque>
#include <exception>

#include "engine/Log.h"
#include "engine/web/WebTransfer.h"

namespace engine {

// The mutex guards the queues and the stopping flag. multi is set before the worker starts and
// freed after it is joined, so run() uses it unlocked.
struct WebRequestModule::Shared {
    std::mutex mutex;
    CURLM* multi = nullptr;
    bool stopping = false;
    std::vector<std::unique_ptr<WebTransfer>> toAdd;
    std::vector<uint64_t> toAbort;
    std::vector<std::pair<uint64_t, detail::WebOutcome>> finished;
    // Finished transfers whose body still needs its work, in the order they finished.
    struct BodyJob {
        uint64_t id;
        std::string url;
        WebRequest::BodyWork work;
        detail::WebOutcome outcome;
        // Keeps game time paced during the body work, as the transfer that held the token is
        // destroyed once the job is queued.
        OutsideWorkToken pacing;
    };
    std::deque<BodyJob> bodyJobs;
    std::condition_variable bodyJobReady;

    // libcurl keeps a wake-up sent while the worker is not polling and ends the next poll at once,
    // so none is lost.
    void wake() {
        if (multi) curl_multi_wakeup(multi);
    }
};

WebRequestModule::WebRequestModule(Runtime& runtime)
    : runtime_(runtime), shared_(std::make_unique<Shared>()) {}

// Order matters: set the flag, wake both workers, join them, then free the multi handle, which
// run() uses until it returns. Body work already running is waited for; jobs still queued are
// dropped.
WebRequestModule::~WebRequestModule() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        shared_->wake();
    }
    shared_->bodyJobReady.notify_all();
    if (worker_.joinable()) worker_.join();
    if (bodyWorker_.joinable()) bodyWorker_.join();
    if (shared_->multi) curl_multi_cleanup(shared_->multi);
    // Whoever still holds a request sees it aborted; nobody is called back.
    auto fail = [](WebRequest& r) {
        r.module_ = nullptr;
        if (r.isDone()) return;
        r.aborted_ = true;
        r.failAtOnce("Request aborted");
    };
    for (auto& [id, request] : inFlight_) fail(*request);
    for (auto& [request, error] : failNextFrame_) fail(*request);
}

// joinable() serves as the started flag. The multi handle must exist before the thread does,
// because run() reads it on entry.
void WebRequestModule::ensureWorker() {
    if (worker_.joinable()) return;
    WebTransfer::globalInit();
    shared_->multi = curl_multi_init();
    worker_ = std::thread([this] { run(); });
}

void WebRequestModule::ensureBodyWorker() {
    if (!bodyWorker_.joinable()) bodyWorker_ = std::thread([this] { runBodyWork(); });
}

void WebRequestModule::start(const std::shared_ptr<WebRequest>& request) {
    request->module_ = this;
    // A local file is read offline too; only the network is out of reach.
    if (runtime_.settings().reachability == NetworkReachability::NotReachable && !request->readsLocalFile()) {
        failNextFrame_.emplace_back(request, "Cannot resolve destination host");
        return;
    }
    // The id is used up only when the transfer starts. A refused request leaves nextId_ as it was
    // and keeps id_ 0, which abort() reads as never queued.
    auto transfer = std::make_unique<WebTransfer>(*request, nextId_);
    if (!transfer->refusal().empty()) {
        failNextFrame_.emplace_back(request, transfer->refusal());
        return;
    }
    if (!transfer->valid()) {
        Log::error("WebRequest: could not set up a transfer for " + request->url());
        failNextFrame_.emplace_back(request, "Could not start the request");
        return;
    }
    if (request->pacesGameTime()) transfer->holdPacing(runtime_.beginOutsideWork());
    request->id_ = nextId_++;
    inFlight_.emplace(request->id_, request);
    ensureWorker();
    if (request->bodyWork()) ensureBodyWorker();
    std::lock_guard lock(shared_->mutex);
    shared_->toAdd.push_back(std::move(transfer));
    shared_->wake();
}

// The request may be at any stage. On its next pass the worker drops a transfer or a waiting body
// job; if the outcome is already queued or its body work is running, erasing the id from inFlight_
// makes beforeUpdate() skip it.
void WebRequestModule::abort(WebRequest& request) {
    request.module_ = nullptr;
    uint64_t id = request.id_;
    if (id != 0) {
        std::lock_guard lock(shared_->mutex);
        shared_->toAbort.push_back(id);
        shared_->wake();
    }
    for (size_t i = 0; i < failNextFrame_.size(); ++i)
        if (failNextFrame_[i].first.get() == &request) {
            failNextFrame_.erase(failNextFrame_.begin() + long(i));
            break;
        }
    // Last: this may drop the final reference to the request, which the caller keeps alive.
    inFlight_.erase(id);
}

// Both lists are swapped out before their loops, so callbacks may send or abort requests
// meanwhile. A request that fails at once inside a callback lands in the emptied failNextFrame_
// and waits for the next frame.
void WebRequestModule::beforeUpdate() {
    auto deliver = [](const std::shared_ptr<WebRequest>& request) {
        if (!request->onComplete_) return;
        try {
            request->onComplete_(*request);
        } catch (const std::exception& e) {
            Log::error(std::string("WebRequest: completion callback failed: ") + e.what());
        } catch (...) {
            Log::error("WebRequest: completion callback failed");
        }
    };

    std::vector<std::pair<std::shared_ptr<WebRequest>, std::string>> failing;
    failing.swap(failNextFrame_);
    for (auto& [request, error] : failing) {
        if (request->aborted_) continue; // aborted by an earlier callback of this frame
        request->module_ = nullptr;
        request->failAtOnce(error);
        deliver(request);
    }

    std::vector<std::pair<uint64_t, detail::WebOutcome>> finished;
    {
        // Held for the swap alone: the callbacks below may call start() or abort(), which lock
        // this same non-recursive mutex.
        std::lock_guard lock(shared_->mutex);
        finished.swap(shared_->finished);
    }
    for (auto& [id, outcome] : finished) {
        auto it = inFlight_.find(id);
        if (it == inFlight_.end()) continue; // aborted meanwhile
        std::shared_ptr<WebRequest> request = std::move(it->second);
        inFlight_.erase(it);
        request->module_ = nullptr;
        request->apply(std::move(outcome));
        deliver(request);
    }
}

void WebRequestModule::run() {
    std::map<uint64_t, std::unique_ptr<WebTransfer>> running;
    CURLM* multi = shared_->multi;
    for (;;) {
        {
            std::lock_guard lock(shared_->mutex);
            if (shared_->stopping) break;
            // Additions come before aborts. A request sent and aborted between two passes is in
            // both lists, and the abort finds it only once it is in running; the other way round
            // it would transfer to its end.
            for (auto& transfer : shared_->toAdd) {
                curl_multi_add_handle(multi, transfer->easy());
                uint64_t id = transfer->id();
                running.emplace(id, std::move(transfer));
            }
            shared_->toAdd.clear();
            for (uint64_t id : shared_->toAbort) {
                auto it = running.find(id);
                if (it == running.end()) continue;
                curl_multi_remove_handle(multi, it->second->easy());
                running.erase(it);
            }
            // An id no longer in running may have finished its transfer and be waiting here for
            // body work.
            for (uint64_t id : shared_->toAbort)
                std::erase_if(shared_->bodyJobs, [id](const Shared::BodyJob& job) { return job.id == id; });
            shared_->toAbort.clear();
        }
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Copied out now, since the message does not outlive the removal of the handle below.
            CURL* easy = msg->easy_handle;
            CURLcode code = msg->data.result;
            for (auto it = running.begin(); it != running.end(); ++it) {
                WebTransfer& transfer = *it->second;
                if (transfer.easy() != easy) continue;
                transfer.finish(code);
                curl_multi_remove_handle(multi, easy);
                // Held past running.erase(), so the outcome is queued before the transfer and its
                // pacing token go.
                std::lock_guard lock(shared_->mutex);
                // Body work goes to its own thread, so a long decode never holds up other transfers.
                if (transfer.hasBodyWork()) {
                    shared_->bodyJobs.push_back({it->first, transfer.url(), transfer.takeBodyWork(),
                                                 std::move(transfer.outcome()), transfer.takePacing()});
                    shared_->bodyJobReady.notify_one();
                } else {
                    shared_->finished.emplace_back(it->first, std::move(transfer.outcome()));
                }
                running.erase(it);
                break;
            }
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& [id, transfer] : running) curl_multi_remove_handle(multi, transfer->easy());
}

void WebRequestModule::runBodyWork() {
    std::unique_lock lock(shared_->mutex);
    for (;;) {
        shared_->bodyJobReady.wait(lock, [this] { return shared_->stopping || !shared_->bodyJobs.empty(); });
        if (shared_->stopping) return;
        Shared::BodyJob job = std::move(shared_->bodyJobs.front());
        shared_->bodyJobs.pop_front();
        lock.unlock();
        // Runs unlocked, so transfers and the main thread carry on during a long decode. An abort
        // now cannot stop the work; its outcome is dropped later.
        WebTransfer::runBodyWork(job.work, job.outcome, job.url);
        lock.lock();
        // The job's pacing token goes with it, after its outcome is queued.
        shared_->finished.emplace_back(job.id, std::move(job.outcome));
    }
}

} // namespace engine
