/*
 * Runs HTTP requests as engine coroutines and reports the outcome through callbacks. The text post
 * wraps its callback and passes on to the byte post, which starts the WebRequest coroutine on the
 * shared routine host; that coroutine builds the request, waits for it and hands over body and
 * header. The second WebRequest overload and HeadRequest are routines that the caller has to
 * start. A missing body means failure, while an empty body is a valid answer.
 */
#include "services/Network/NetworkUtil.h"

#include <chrono>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/Utils/Debug.h"
#include "services/VXHostManager.h"

namespace {

using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of the system time cannot distort the result.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

Bytes bodyBytes(const engine::WebRequest& request) {
    const std::string& body = request.body();
    return Bytes(body.begin(), body.end());
}

} // namespace

// The order matters: the editor counts as online even without a runtime, and Application is asked
// only once a runtime is known to exist.
bool NetworkUtil::IsNetworkAvailable() {
    if (DeviceInfoManager::IsEditor()) return true;
    if (!engine::Runtime::currentOrNull()) return false;
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// For GET, dataToSend is appended to the url as it stands, so it must bring its own separator:
// "/list" with "?page=2" becomes "/list?page=2". The content type is used only for POST.
std::shared_ptr<engine::WebRequest>
NetworkUtil::BuildRequest(const std::string& url, const std::string& dataToSend, int timeoutInSec,
                          HTTPMethod method, const std::string& contentType, bool pacesGameTime) {
    std::shared_ptr<engine::WebRequest> request = method == HTTPMethod::POST
                                                      ? engine::WebRequest::post(url, dataToSend, contentType)
                                                      : engine::WebRequest::get(url + dataToSend);
    request->setTimeout(timeoutInSec);
    request->setPacesGameTime(pacesGameTime);
    return request;
}

void NetworkUtil::WebRequest_Post(std::optional<std::string> url, std::string dataToSend, int timeoutInSec,
                                  TextCallback callback, std::string logPrefix, std::string contentType) {
    BytesCallback asText;
    // A null callback must leave asText empty. Wrapped in the lambda it would pass the later null
    // checks and throw when called.
    if (callback)
        asText = [callback = std::move(callback)](const std::optional<Bytes>& body,
                                                  const ResponseHeader& header) {
            // Stays empty when there is no body, so the caller can still tell a failed request
            // from an empty reply.
            std::optional<std::string> text;
            if (body) text = VXEncoding::DecodeUtf8(*body);
            callback(text, header);
        };
    WebRequest_Post_With_Bytes(std::move(url), std::move(dataToSend), timeoutInSec, std::move(asText),
                               std::move(logPrefix), std::move(contentType));
}

void NetworkUtil::WebRequest_Post_With_Bytes(std::optional<std::string> url, std::string dataToSend,
                                             int timeoutInSec, BytesCallback callback, std::string logPrefix,
                                             std::string contentType, bool pacesGameTime) {
    engine::Component* host = VXHostManager::GetRoutineHost();
    if (!host) {
        // Nothing to run the request on: the caller still hears back, as for any failed request.
        engine::Log::error(logPrefix + "NetworkUtil->>WebRequest_Post_With_Bytes->>No routine host");
        // Here the callback runs before this function returns, whereas normally it is called by
        // the routine.
        if (callback) {
            ResponseHeader header;
            header.Error("No routine host");
            callback(std::nullopt, header);
        }
        return;
    }
    host->startRoutine(WebRequest(std::move(url), std::move(dataToSend), timeoutInSec, std::move(callback),
                                  HTTPMethod::POST, std::move(logPrefix), std::move(contentType),
                                  pacesGameTime));
}

// Strings and callback are taken by value so the coroutine keeps its own copies; references to a
// caller's temporaries would dangle once it is suspended. This overload reports failures to the
// debug log, the next one through header.Error.
engine::Routine NetworkUtil::WebRequest(std::optional<std::string> url, std::string dataToSend,
                                        int timeoutInSec, BytesCallback callback, HTTPMethod method,
                                        std::string logPrefix, std::string contentType, bool pacesGameTime) {
    // Zero and negative timeouts both become the default.
    if (timeoutInSec <= 0) timeoutInSec = DefaultTimeoutInSec;
    const Clock::time_point start = Clock::now();
    std::optional<Bytes> body;
    ResponseHeader header;
    // Connectivity is checked before the url, so an empty url while offline is reported as missing
    // network. Both early failures still reach the callback at the end.
    if (!IsNetworkAvailable()) {
        Debug::Log(logPrefix + "Network is Not Available");
    } else if (!url || url->empty()) {
        Debug::Log(logPrefix + "Url is null");
    } else {
        Debug::Log(logPrefix + "Url: " + *url + ", dataToSend: " + dataToSend);
        // Held in the coroutine across the wait, so the request is still alive when its answer is
        // read.
        std::shared_ptr<engine::WebRequest> request =
            BuildRequest(*url, dataToSend, timeoutInSec, method, contentType, pacesGameTime);
        co_await request->send();
        // Headers and code are copied for failed requests too, so the callback may get a response
        // code without a body.
        header = ResponseHeader(request->responseHeaders(), request->responseCode());
        if (request->result() == engine::WebResult::Success)
            body = bodyBytes(*request);
        else
            Debug::Log(logPrefix + "Error in network connection, Error: " + request->error());
    }
    // Includes the time until the coroutine was resumed, not just the transfer.
    const double elapsed = secondsSince(start);
    Debug::Log(logPrefix + "Time Consumed In Network Call (Seconds): " + VXFormat::ToText(elapsed));
    header.SetElaspedTimeInSec(elapsed);
    if (callback) callback(body, header);
}

// Told apart from the overload above by having the content type before the method. It takes no log
// prefix and leaves pacesGameTime at BuildRequest's default.
engine::Routine NetworkUtil::WebRequest(std::optional<std::string> url, std::string dataToSend,
                                        int timeoutInSec, BytesCallback callback, std::string contentType,
                                        HTTPMethod method) {
    if (timeoutInSec <= 0) timeoutInSec = DefaultTimeoutInSec;
    const Clock::time_point start = Clock::now();
    std::optional<Bytes> body;
    ResponseHeader header;
    if (!IsNetworkAvailable()) {
        header.Error("Network is Not Available");
    } else if (!url || url->empty()) {
        header.Error("Url is null or empty");
    } else {
        std::shared_ptr<engine::WebRequest> request =
            BuildRequest(*url, dataToSend, timeoutInSec, method, contentType);
        co_await request->send();
        // Must come before header.Error below, since this assignment replaces the whole header and
        // would wipe the error text.
        header = ResponseHeader(*request);
        if (request->result() == engine::WebResult::Success)
            body = bodyBytes(*request);
        else
            header.Error("Error in network connection, Error:" + request->error());
    }
    header.SetElaspedTimeInSec(secondsSince(start));
    if (callback) callback(body, header);
}

// Asks for headers only. The callback gets nullopt both for an empty url and for a request that
// ended with response code 0; unlike the WebRequest routines, it does not check connectivity first
// and sets no timeout here.
engine::Routine NetworkUtil::HeadRequest(std::optional<std::string> url, HeadersCallback callback,
                                         std::string logMsg) {
    if (!url || url->empty()) {
        if (callback) callback(std::nullopt);
        co_return;
    }
    Debug::Log(logMsg + "Hitting Url: " + *url);
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::head(*url);
    co_await request->send();
    std::optional<engine::WebHeaders> headers;
    // A request that never got an answer has no headers at all.
    if (request->responseCode() != 0) headers = request->responseHeaders();
    // Written after successful requests as well, so this line in the log does not by itself mean a
    // failure.
    Debug::Log(logMsg + "Error Msg : " + request->error());
    if (callback) callback(headers);
}
