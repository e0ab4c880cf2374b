#include "services/Network/ResponseHeader.h"

#include <nlohmann/json.hpp>

ResponseHeader::ResponseHeader(const engine::WebRequest& request)
    : headers(request.responseHeaders()), statusCode(request.responseCode()),
      connectionResult(engine::webResultName(request.result())) {}

ResponseHeader::ResponseHeader(std::optional<engine::WebHeaders> headers, int64_t statusCode)
    : headers(std::move(headers)), statusCode(statusCode) {}

std::string ResponseHeader::Date() const {
    if (!headers) return {};
    // The map ignores case, but servers have been seen to send each spelling; the first found wins.
    for (const char* name : {"DATE", "date", "Date"}) {
        auto it = headers->find(name);
        if (it != headers->end()) return it->second;
    }
    return {};
}

std::string ResponseHeader::ToString() const {
    nlohmann::ordered_json j;
    j["IsSuccess"] = IsSuccess();
    j["Date"] = Date();
    j["StatusCode"] = statusCode;
    j["ElaspedTimeInSec"] = elaspedTimeInSec;
    // A header value is the server's bytes, not necessarily UTF-8; a log line must not throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
