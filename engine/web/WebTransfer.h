#pragma once
// One libcurl transfer for a WebRequest: built on the main thread from the request's set-up, run on
// a worker thread (or the caller's, for sendBlocking), and turned into a WebOutcome when it ends.
#include <curl/curl.h>

#include <any>
#include <atomic>
#include <cstdint>
#include <string>

#include "engine/OutsideWork.h"
#include "engine/web/WebRequest.h"

namespace engine {

namespace detail {

struct WebOutcome {
    WebResult result = WebResult::InProgress;
    int64_t responseCode = 0;
    WebHeaders headers;
    std::string body;
    std::string error;
    std::any bodyWorkResult;
};

} // namespace detail

class WebTransfer {
public:
    // Copies what it needs from the request; the request may go away while the transfer runs.
    explicit WebTransfer(const WebRequest& request, uint64_t id = 0);
    ~WebTransfer();
    WebTransfer(const WebTransfer&) = delete;
    WebTransfer& operator=(const WebTransfer&) = delete;

    bool valid() const { return easy_ != nullptr; }
    // Set when the request's address was refused (the transfer is then not valid).
    const std::string& refusal() const { return refusal_; }
    CURL* easy() const { return easy_; }
    uint64_t id() const { return id_; }

    // Runs it on this thread; false when `cancel` turned true first (no outcome then).
    bool perform(const std::atomic<bool>* cancel = nullptr);
    // Fills the outcome from the transfer's end code.
    void finish(CURLcode code);
    detail::WebOutcome& outcome() { return outcome_; }
    // Held while the transfer runs; released with the transfer, after its outcome is queued.
    void holdPacing(OutsideWorkToken token) { pacing_ = std::move(token); }
    OutsideWorkToken takePacing() { return std::move(pacing_); }

    // True when the request gave body work and the transfer succeeded.
    bool hasBodyWork() const { return bodyWork_ && outcome_.result == WebResult::Success; }
    WebRequest::BodyWork takeBodyWork() { return std::move(bodyWork_); }
    // Runs the request's body work on this thread into the outcome.
    void runBodyWork();
    static void runBodyWork(const WebRequest::BodyWork& work, detail::WebOutcome& outcome,
                            const std::string& url);
    const std::string& url() const { return url_; }

    static void globalInit();

private:
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);

    uint64_t id_;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::string url_;
    std::string body_;
    std::string statusLine_;
    std::string refusal_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    detail::WebOutcome outcome_;
    WebRequest::BodyWork bodyWork_;
    OutsideWorkToken pacing_;
};

} // namespace engine
