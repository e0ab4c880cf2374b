/*
 * Builds web requests, sends them and holds what came back. send hands the request to the
 * runtime's module and returns something a routine can await, while sendBlocking does the transfer
 * on the calling thread. Either way sent_ lets a request go out only once. Results are written by
 * apply after a transfer, or by failAtOnce when the request cannot start or is aborted.
 */
#include "engine/web/WebRequest.h"

#include <cctype>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/web/WebRequestModule.h"
#include "engine/web/WebTransfer.h"

namespace engine {

const char* webResultName(WebResult result) {
    switch (result) {
    case WebResult::InProgress:
        return "InProgress";
    case WebResult::Success:
        return "Success";
    case WebResult::ConnectionError:
        return "ConnectionError";
    case WebResult::ProtocolError:
        return "ProtocolError";
    case WebResult::DataProcessingError:
        return "DataProcessingError";
    }
    return "InProgress";
}

// Compares lower-cased bytes, and a name that is a prefix of another sorts first. Two names are
// equal when neither is less than the other, as with Content-Type and content-type.
bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // The cast is needed because tolower is undefined for negative values other than EOF.
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

// A null request counts as done, so the routine does not suspend and await_suspend can rely on
// having a request.
bool WaitForWebRequest::await_ready() const noexcept {
    return !request_ || request_->isDone();
}

void WaitForWebRequest::await_suspend(Routine::Handle h) {
    auto& wait = h.promise().wait;
    detail::setWait(wait, detail::WaitKind::Predicate);
    std::shared_ptr<WebRequest> request = request_;
    // The predicate holds its own shared pointer, so the request outlives a caller that drops it
    // during the wait.
    wait.predicate = [request] { return request->isDone(); };
}

std::shared_ptr<WebRequest> WebRequest::create(std::string method, std::string url) {
    return std::make_shared<WebRequest>(std::move(method), std::move(url));
}
std::shared_ptr<WebRequest> WebRequest::get(std::string url) {
    return create("GET", std::move(url));
}
std::shared_ptr<WebRequest> WebRequest::head(std::string url) {
    return create("HEAD", std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::post(std::string url, std::string body, std::string contentType) {
    auto request = create("POST", std::move(url));
    request->setBody(std::move(body), std::move(contentType));
    return request;
}

std::shared_ptr<WebRequest> WebRequest::postForm(std::string url, const FormFields& fields) {
    return post(std::move(url), encodeForm(fields), "application/x-www-form-urlencoded");
}

std::shared_ptr<WebRequest> WebRequest::readLocalFile(std::string fileUrl) {
    auto request = create("GET", std::move(fileUrl));
    // This mark reverses what addressRefusal accepts: with it only file addresses pass, without it
    // only http and https.
    request->localFile_ = true;
    return request;
}

std::string WebRequest::addressRefusal() const {
    // The scheme is what comes before "://"; an address without one (a bare path) has none.
    const size_t end = url_.find("://");
    std::string scheme = end == std::string::npos ? std::string() : url_.substr(0, end);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (localFile_) return scheme == "file" ? std::string() : "Not a local file address";
    return scheme == "http" || scheme == "https" ? std::string()
                                                 : "Unsupported address: only http and https are fetched";
}

// Works on bytes, so a character of two UTF-8 bytes becomes two escapes. A space turns into + and
// a real + is escaped: "a+b c" gives a%2Bb+c.
std::string WebRequest::escapeFormValue(std::string_view value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Any & or = within a name or value is escaped, so the ones added here are the only separators.
std::string WebRequest::encodeForm(const FormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += escapeFormValue(name);
        out += '=';
        out += escapeFormValue(value);
    }
    return out;
}

WebRequest::WebRequest(std::string method, std::string url)
    : method_(std::move(method)), url_(std::move(url)) {}

WebRequest::~WebRequest() = default;

// Names match regardless of case. Setting one that is already there replaces its value but keeps
// its place and first spelling.
void WebRequest::setHeader(std::string name, std::string value) {
    CaseInsensitiveLess less;
    for (auto& [n, v] : requestHeaders_)
        if (!less(n, name) && !less(name, n)) {
            v = std::move(value);
            return;
        }
    requestHeaders_.emplace_back(std::move(name), std::move(value));
}

// An empty content type leaves a Content-Type header set earlier untouched.
void WebRequest::setBody(std::string body, std::string contentType) {
    requestBody_ = std::move(body);
    if (!contentType.empty()) setHeader("Content-Type", std::move(contentType));
}

// Needs a request owned by a shared_ptr; for one that is not, the lock gives null, the request
// fails at once and the returned wait is already over.
WaitForWebRequest WebRequest::send() {
    std::shared_ptr<WebRequest> self = weak_from_this().lock();
    if (!self) {
        Log::error("WebRequest: send() needs a request made by WebRequest::create/get/post");
        failAtOnce("Could not start the request");
        return WaitForWebRequest(nullptr);
    }
    if (sent_) {
        Log::warning("WebRequest: already sent: " + url_);
        // A second call starts nothing, but its result can still be awaited for the first sending.
        return WaitForWebRequest(self);
    }
    sent_ = true;
    Runtime::current().module<WebRequestModule>().start(self);
    return WaitForWebRequest(self);
}

// Needs no shared ownership, unlike send. A false return from perform is treated as an abort.
void WebRequest::sendBlocking(const std::atomic<bool>* cancel) {
    if (sent_) {
        Log::warning("WebRequest: already sent: " + url_);
        return;
    }
    sent_ = true;
    WebTransfer transfer(*this);
    if (!transfer.perform(cancel)) {
        aborted_ = true;
        failAtOnce("Request aborted");
        return;
    }
    // Has to come before apply, which moves the outcome, body included, out of the transfer.
    transfer.runBodyWork();
    apply(std::move(transfer.outcome()));
}

// Does nothing once the request is done, so a finished result is not overwritten.
void WebRequest::abort() {
    if (isDone()) return;
    // Keeps the request alive to the end of this method, should the module's abort release the
    // last other reference; members are still written after it.
    std::shared_ptr<WebRequest> keep = weak_from_this().lock();
    if (module_) module_->abort(*this);
    aborted_ = true;
    failAtOnce("Request aborted");
}

// A missing header and an empty one look the same to the caller.
std::string WebRequest::responseHeader(std::string_view name) const {
    auto it = responseHeaders_.find(name);
    return it == responseHeaders_.end() ? std::string() : it->second;
}

// An outcome still marked InProgress is stored as a connection error, so that a request whose
// transfer has ended cannot look unfinished.
void WebRequest::apply(detail::WebOutcome&& outcome) {
    result_ = outcome.result == WebResult::InProgress ? WebResult::ConnectionError : outcome.result;
    responseCode_ = outcome.responseCode;
    responseHeaders_ = std::move(outcome.headers);
    body_ = std::move(outcome.body);
    error_ = std::move(outcome.error);
    bodyWorkResult_ = std::move(outcome.bodyWorkResult);
}

// Leaves the response headers and body as they were.
void WebRequest::failAtOnce(std::string error) {
    result_ = WebResult::ConnectionError;
    responseCode_ = 0;
    error_ = std::move(error);
}

} // namespace engine
