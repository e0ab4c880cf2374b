#pragma once
// The outcome of one service-layer request: status, response headers, time taken and, for the quiet
// request form, the failure text.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/web/WebRequest.h"

class ResponseHeader {
public:
    ResponseHeader() = default;
    // From a finished request: its headers, status and outcome kind.
    explicit ResponseHeader(const engine::WebRequest& request);
    ResponseHeader(std::optional<engine::WebHeaders> headers, int64_t statusCode);

    // Only an exact 200 counts.
    bool IsSuccess() const { return statusCode == 200; }
    // The response's date header; empty when there is none.
    std::string Date() const;
    int64_t StatusCode() const { return statusCode; }
    double ElaspedTimeInSec() const { return elaspedTimeInSec; }
    void Error(std::string text) { error = std::move(text); }

    // Absent when no request was sent.
    const std::optional<engine::WebHeaders>& Headers() const { return headers; }
    const std::string& GetError() const { return error; }
    const std::string& ConnectionResult() const { return connectionResult; }
    void SetElaspedTimeInSec(double seconds) { elaspedTimeInSec = seconds; }

    // JSON of the readable properties, for logs.
    std::string ToString() const;

private:
    std::optional<engine::WebHeaders> headers;
    int64_t statusCode = 0;
    double elaspedTimeInSec = 0;
    std::string error;
    std::string connectionResult;
};
