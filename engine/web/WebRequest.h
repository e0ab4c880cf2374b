#pragma once
// HTTP(S) requests, and reads of local files, over libcurl. Transfers run on one worker thread per
// runtime; every result is handed back on the main thread in the frame loop (before update), so
// callbacks and awaiting routines only ever see a request's state change on the main thread.
//
//   auto req = engine::WebRequest::post(url, json, "application/json");
//   req->setTimeout(10);
//   co_await req->send();                       // or: req->send(); ... co_await engine::waitForRequest(req);
//   if (req->result() == engine::WebResult::Success) use(req->text());
//
// When Application::internetReachability() is NotReachable, send() never touches the network: the
// request fails on the next frame with a network error and status 0.
//
// Addresses often come from outside (a server's document, a downloaded file), so a request fetches
// only http:// and https:// addresses; a local file is read only by a request made for that
// (readLocalFile), which in turn reads nothing but file:// addresses. Any other address fails the
// request like a network error, on the next frame, and is logged.
#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class WebRequestModule;
namespace detail {
struct WebOutcome;
}

enum class WebResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };
// "InProgress", "Success", "ConnectionError", "ProtocolError", "DataProcessingError".
const char* webResultName(WebResult result);

struct CaseInsensitiveLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
// Response headers; lookups ignore case ("Date", "date", "DATE" find the same entry). A header sent
// more than once keeps its values joined by ", ".
using WebHeaders = std::map<std::string, std::string, CaseInsensitiveLess>;
using FormFields = std::vector<std::pair<std::string, std::string>>;

class WebRequest;

// Resumes the routine once the request is done (at once if it already is). Holds the request alive.
class WaitForWebRequest {
public:
    explicit WaitForWebRequest(std::shared_ptr<WebRequest> request) : request_(std::move(request)) {}
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}

private:
    detail::AwaiterCanary canary_;
    std::shared_ptr<WebRequest> request_;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    using Callback = std::function<void(WebRequest&)>;

    // Requests are shared: the runtime keeps one alive while it is in flight.
    static std::shared_ptr<WebRequest> create(std::string method, std::string url);
    static std::shared_ptr<WebRequest> get(std::string url);
    static std::shared_ptr<WebRequest> head(std::string url);
    // Raw body (bytes or UTF-8 text) sent as is, with a "Content-Type" request header.
    static std::shared_ptr<WebRequest> post(std::string url, std::string body, std::string contentType);
    // Fields url-encoded in the given order, "application/x-www-form-urlencoded".
    static std::shared_ptr<WebRequest> postForm(std::string url, const FormFields& fields);
    // A GET of a file:// address: the one way to read a local file through a request.
    static std::shared_ptr<WebRequest> readLocalFile(std::string fileUrl);

    // application/x-www-form-urlencoded escaping: letters, digits and "*-._" stay, space is '+',
    // every other byte is %XX (upper-case hex).
    static std::string escapeFormValue(std::string_view value);
    static std::string encodeForm(const FormFields& fields);

    WebRequest(std::string method, std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Set up before send(); changes afterwards are ignored.
    void setHeader(std::string name, std::string value);
    void setBody(std::string body, std::string contentType);
    // Whole seconds for the whole transfer; 0 or less: no limit of our own.
    void setTimeout(int seconds) { timeoutSeconds_ = seconds; }
    // Runs on the main thread when the request completes (not after abort()).
    void setOnComplete(Callback callback) { onComplete_ = std::move(callback); }
    // A request someone waits for in game time keeps game time from running ahead of the wall clock
    // while it is in flight (see OutsideWork.h). Fire-and-forget requests turn this off.
    void setPacesGameTime(bool paces) { pacesGameTime_ = paces; }
    bool pacesGameTime() const { return pacesGameTime_; }
    // Work on a successful body that is too heavy for the main thread (decoding a picture). It runs on
    // a worker thread (the caller's, for sendBlocking) before the request completes, so it must touch
    // nothing the main thread uses; its result is read with bodyWorkResult() once the request is done.
    // Not run when the request fails. A throw leaves the result empty (logged).
    using BodyWork = std::function<std::any(const std::string& body)>;
    void setBodyWork(BodyWork work) { bodyWork_ = std::move(work); }
    const BodyWork& bodyWork() const { return bodyWork_; }

    // Starts the transfer on the current runtime. Sending twice is logged and ignored.
    WaitForWebRequest send();
    // Runs the transfer on the calling thread and returns when it is done, with no runtime involved
    // and no reachability check: for worker threads that need a blocking call. No callback runs.
    // When `cancel` is given and becomes true, the transfer ends at once as aborted.
    void sendBlocking(const std::atomic<bool>* cancel = nullptr);
    // Stops a transfer in flight: done at once, ConnectionError "Request aborted", no callback.
    void abort();

    const std::string& method() const { return method_; }
    const std::string& url() const { return url_; }
    bool readsLocalFile() const { return localFile_; }
    // Empty when the address suits the request; otherwise why it is refused.
    std::string addressRefusal() const;
    int timeout() const { return timeoutSeconds_; }
    const std::vector<std::pair<std::string, std::string>>& requestHeaders() const { return requestHeaders_; }
    const std::string& requestBody() const { return requestBody_; }

    bool isSent() const { return sent_; }
    bool isDone() const { return result_ != WebResult::InProgress; }
    WebResult result() const { return result_; }
    // Transport failed (refused, unresolved, timed out, aborted, offline): no response at all.
    bool isNetworkError() const { return result_ == WebResult::ConnectionError; }
    // A response came back with status 400 or more (its headers and body are kept).
    bool isHttpError() const { return result_ == WebResult::ProtocolError; }
    bool wasAborted() const { return aborted_; }

    // 0 until a response arrives (and for file:// reads).
    int64_t responseCode() const { return responseCode_; }
    const WebHeaders& responseHeaders() const { return responseHeaders_; }
    // Empty when absent.
    std::string responseHeader(std::string_view name) const;
    bool hasResponseHeader(std::string_view name) const { return responseHeaders_.count(name) > 0; }
    // The body as received: bytes, or text for text().
    const std::string& body() const { return body_; }
    const std::string& text() const { return body_; }
    std::vector<uint8_t> bytes() const { return {body_.begin(), body_.end()}; }
    // Empty on success; otherwise why it failed ("Request timeout", "HTTP/1.1 404 Not Found", ...).
    const std::string& error() const { return error_; }
    // What the body work gave; empty before the request is done and when none ran.
    const std::any& bodyWorkResult() const { return bodyWorkResult_; }

private:
    friend class WebRequestModule;
    void apply(detail::WebOutcome&& outcome);
    void failAtOnce(std::string error);

    std::string method_;
    std::string url_;
    bool localFile_ = false;
    std::vector<std::pair<std::string, std::string>> requestHeaders_;
    std::string requestBody_;
    int timeoutSeconds_ = 0;
    bool pacesGameTime_ = true;
    Callback onComplete_;
    BodyWork bodyWork_;

    bool sent_ = false;
    bool aborted_ = false;
    WebResult result_ = WebResult::InProgress;
    int64_t responseCode_ = 0;
    WebHeaders responseHeaders_;
    std::string body_;
    std::string error_;
    std::any bodyWorkResult_;

    WebRequestModule* module_ = nullptr; // set while in flight, cleared by the module when it goes
    uint64_t id_ = 0;
};

// Waits for a request that was sent earlier.
inline WaitForWebRequest waitForRequest(std::shared_ptr<WebRequest> request) {
    return WaitForWebRequest(std::move(request));
}

} // namespace engine
