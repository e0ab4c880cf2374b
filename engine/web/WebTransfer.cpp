/*
 * Takes one libcurl easy handle from set-up to result. The constructor checks the address and sets
 * the options; then perform() drives the transfer on the calling thread, or the owner of a multi
 * handle drives easy() and calls finish() itself. Meanwhile onBody() and onHeader() collect into
 * outcome_, and finish() turns the end code and status into a result, which body work needs to be
 * Success. libcurl keeps pointers into the object, so it must stay at one address.
 */
#include "engine/web/WebTransfer.h"

#include <exception>
#include <mutex>
#include <optional>

#include "engine/Log.h"

namespace engine {

namespace {

// Text of nothing but blanks gives an empty string. For " text/html\r\n", b stops at 1 and e at
// 10, leaving "text/html".
std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return std::string(s.substr(b, e - b));
}

} // namespace

// Reached from the main thread and from blocking callers; call_once makes a second thread wait
// until the first has finished the set-up.
void WebTransfer::globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Ends in one of three states: refused, with the outcome already set; no handle and no refusal,
// when libcurl gave none; or ready to run.
WebTransfer::WebTransfer(const WebRequest& request, uint64_t id)
    : id_(id), url_(request.url()), bodyWork_(request.bodyWork()) {
    refusal_ = request.addressRefusal();
    if (!refusal_.empty()) {
        Log::warning("WebRequest: refused " + url_ + ": " + refusal_);
        // Set here because perform() returns at once for a refused address, without calling
        // finish().
        outcome_.result = WebResult::ConnectionError;
        outcome_.error = refusal_;
        return;
    }
    globalInit();
    easy_ = curl_easy_init();
    if (!easy_) return;
    curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &WebTransfer::onBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &WebTransfer::onHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    // libcurl holds to the same rule as addressRefusal, redirects included: a server's redirect never
    // reaches a local file.
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, request.readsLocalFile() ? "file" : "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 10L);
    // A server certificate passes only the standard checks: trusted chain, dates, host name.
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    if (request.timeout() > 0) curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, long(request.timeout()) * 1000L);

    const std::string& method = request.method();
    if (method == "HEAD") {
        curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
    } else if (method == "POST") {
        // CURLOPT_POSTFIELDS keeps the pointer, not the data, so the bytes must live as long as
        // the transfer. The explicit size lets a body contain zero bytes.
        body_ = request.requestBody();
        curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, body_.data());
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body_.size()));
    } else if (method != "GET") {
        // This changes the method name alone: with a body libcurl sends as for POST under that
        // name, without one as for GET.
        curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method.c_str());
        if (!request.requestBody().empty()) {
            body_ = request.requestBody();
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, body_.data());
            curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body_.size()));
        }
    }
    for (const auto& [name, value] : request.requestHeaders()) {
        // libcurl reads "Name:" with nothing after it as an order to drop that header. An empty
        // X-Flag is therefore passed as "X-Flag;", which is sent as "X-Flag:".
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        headers_ = curl_slist_append(headers_, line.c_str());
    }
    // Big bodies would otherwise wait for a "100 Continue" many servers never send.
    headers_ = curl_slist_append(headers_, "Expect:");
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
}

// The easy handle goes first, as it still points at the header list. It must have left its multi
// handle by then; run() and perform() both see to that.
WebTransfer::~WebTransfer() {
    if (easy_) curl_easy_cleanup(easy_);
    if (headers_) curl_slist_free_all(headers_);
}

// True means the outcome is final, even for a failure. False means cancelled: finish() has not run
// and the result is still InProgress.
bool WebTransfer::perform(const std::atomic<bool>* cancel) {
    if (!refusal_.empty()) return true;
    if (!easy_) {
        finish(CURLE_FAILED_INIT);
        return true;
    }
    if (!cancel) {
        finish(curl_easy_perform(easy_));
        return true;
    }
    // Driven in short polls so a cancel is seen at once, not after the transfer's own time-out.
    CURLM* multi = curl_multi_init();
    if (!multi) {
        finish(CURLE_FAILED_INIT);
        return true;
    }
    curl_multi_add_handle(multi, easy_);
    std::optional<CURLcode> done;
    // A transfer that ends in the same pass as the cancel still counts as done. A flag already set
    // on entry returns false with nothing sent.
    while (!done && !cancel->load()) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued))
            if (msg->msg == CURLMSG_DONE) done = msg->data.result;
        if (!done) curl_multi_poll(multi, nullptr, 0, 20, nullptr);
    }
    curl_multi_remove_handle(multi, easy_);
    curl_multi_cleanup(multi);
    if (!done) return false;
    finish(*done);
    return true;
}

// Returning any count but the one received would make libcurl fail the transfer.
size_t WebTransfer::onBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<WebTransfer*>(self);
    t->outcome_.body.append(data, size * count);
    return size * count;
}

// Gets one complete header line per call, without a terminating null. Lines with no colon, such as
// the blank one ending the headers, are skipped but still reported as consumed.
size_t WebTransfer::onHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<WebTransfer*>(self);
    std::string_view line(data, size * count);
    if (line.substr(0, 5) == "HTTP/") {
        // A new response (after a redirect or a 100 Continue): only the last one counts.
        t->outcome_.headers.clear();
        t->statusLine_ = trim(line);
        return size * count;
    }
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return size * count;
    std::string name = trim(line.substr(0, colon));
    std::string value = trim(line.substr(colon + 1));
    if (name.empty()) return size * count;
    // "Vary: a" followed by "vary: b" gives one entry, "Vary", holding "a, b".
    auto it = t->outcome_.headers.find(name);
    if (it == t->outcome_.headers.end())
        t->outcome_.headers.emplace(std::move(name), std::move(value));
    else
        it->second += ", " + value;
    return size * count;
}

// Must run while the easy handle is alive. The status is stored whatever the end code, so a
// time-out halfway through a body still shows it.
void WebTransfer::finish(CURLcode code) {
    long status = 0;
    if (easy_) curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    outcome_.responseCode = status;
    if (code == CURLE_OK) {
        // Anything below 400 succeeds, including the 0 of a file read. A 404 reports its status
        // line, or "HTTP error 404" if none was seen.
        if (status >= 400) {
            outcome_.result = WebResult::ProtocolError;
            outcome_.error = !statusLine_.empty() ? statusLine_ : "HTTP error " + std::to_string(status);
        } else {
            outcome_.result = WebResult::Success;
        }
        return;
    }
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        outcome_.error = "Request timeout";
        break;
    case CURLE_COULDNT_CONNECT:
        outcome_.error = "Cannot connect to destination host";
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        outcome_.error = "Cannot resolve destination host";
        break;
    default:
        outcome_.error = errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(code);
        break;
    }
    outcome_.result =
        code == CURLE_BAD_CONTENT_ENCODING ? WebResult::DataProcessingError : WebResult::ConnectionError;
}

void WebTransfer::runBodyWork() {
    if (hasBodyWork()) runBodyWork(bodyWork_, outcome_, url_);
}

// Static because the module's body worker calls it after the WebTransfer is gone. A throw stops
// here: the result stays Success and the body is kept.
void WebTransfer::runBodyWork(const WebRequest::BodyWork& work, detail::WebOutcome& outcome,
                              const std::string& url) {
    if (!work || outcome.result != WebResult::Success) return;
    try {
        outcome.bodyWorkResult = work(outcome.body);
    } catch (const std::exception& e) {
        Log::error("WebRequest: work on the body of " + url + " failed: " + e.what());
        outcome.bodyWorkResult.reset();
    } catch (...) {
        Log::error("WebRequest: work on the body of " + url + " failed");
        outcome.bodyWorkResult.reset();
    }
}

} // namespace engine
