#pragma once
// The service layer's HTTP helper: POST, GET and HEAD as routines on the main thread. Every request
// calls its callback exactly once, on the main thread, also when it fails (absent body).
#include <functional>
#include <optional>
#include <string>

#include "engine/Routine.h"
#include "engine/web/WebRequest.h"
#include "services/Network/ResponseHeader.h"
#include "services/Utils/VXEncoding.h"

enum class HTTPMethod { POST = 0, GET = 1 };

class NetworkUtil {
public:
    using BytesCallback = std::function<void(const std::optional<Bytes>&, const ResponseHeader&)>;
    using TextCallback = std::function<void(const std::optional<std::string>&, const ResponseHeader&)>;
    using HeadersCallback = std::function<void(const std::optional<engine::WebHeaders>&)>;

    static constexpr int DefaultTimeoutInSec = 20;

    // Starts a POST on the routine host and returns at once; the callback gets the body as text.
    static void WebRequest_Post(std::optional<std::string> url, std::string dataToSend, int timeoutInSec,
                                TextCallback callback, std::string logPrefix, std::string contentType);
    // A request nobody waits for in game time passes pacesGameTime false (see engine::WebRequest).
    static void WebRequest_Post_With_Bytes(std::optional<std::string> url, std::string dataToSend,
                                           int timeoutInSec, BytesCallback callback, std::string logPrefix,
                                           std::string contentType, bool pacesGameTime = true);

    // The logging request routine; the caller runs it on a host of its choice. A GET requests the URL
    // followed directly by dataToSend (the caller's "?key=value" text).
    static engine::Routine WebRequest(std::optional<std::string> url, std::string dataToSend,
                                      int timeoutInSec, BytesCallback callback, HTTPMethod method,
                                      std::string logPrefix, std::string contentType,
                                      bool pacesGameTime = true);
    // The quiet request routine: no log lines; the failure text goes to the record's error.
    static engine::Routine WebRequest(std::optional<std::string> url, std::string dataToSend,
                                      int timeoutInSec, BytesCallback callback, std::string contentType,
                                      HTTPMethod method);
    // HEAD: no time-out of its own and no offline test; absent headers for an empty URL or no response.
    static engine::Routine HeadRequest(std::optional<std::string> url, HeadersCallback callback,
                                       std::string logMsg);

    // The offline rule every service component asks before it goes to the network.
    static bool IsNetworkAvailable();

private:
    static std::shared_ptr<engine::WebRequest> BuildRequest(const std::string& url,
                                                            const std::string& dataToSend, int timeoutInSec,
                                                            HTTPMethod method, const std::string& contentType,
                                                            bool pacesGameTime = true);
};
