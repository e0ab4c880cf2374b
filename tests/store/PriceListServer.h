#pragma once
// A loopback price-list server speaking both formats: the current one under /v2/ ("getItemData2.0",
// raw AES bytes of zlib JSON) and the older one under /old/ ("getVersion" and "getItemData", Base64
// AES text). Each path answers what the test scripted; every request's bytes are recorded.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "services/Utils/CryptoUtil.h"
#include "services/Utils/Util.h"
#include "services/VXPluginsSettings.h"
#include "support/TestHttpServer.h"

namespace pricingtest {

struct Request {
    std::string path;
    std::string body;
    std::string contentType;
};

class PriceListServer {
public:
    PriceListServer() {
        http.server().Post(R"(/(v2|old)/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            Answer answer;
            {
                std::lock_guard lock(mutex);
                requests.push_back({req.matches[2], req.body, req.get_header_value("Content-Type")});
                if (auto it = answers.find(req.matches[2]); it != answers.end()) answer = it->second;
            }
            if (answer.delaySeconds > 0) http.sleepFor(answer.delaySeconds);
            res.status = answer.status;
            res.set_content(answer.body, "application/octet-stream");
        });
        started = http.start();
    }

    bool Started() const { return started; }
    std::string CurrentUrl() const { return http.url("/v2/"); }
    std::string OlderUrl() const { return http.url("/old/"); }

    // What the path ("getItemData2.0", "getVersion", "getItemData") answers from now on.
    void Serve(const std::string& path, int status, std::string body, double delaySeconds = 0) {
        std::lock_guard lock(mutex);
        answers[path] = Answer{status, std::move(body), delaySeconds};
    }
    std::vector<Request> Requests() {
        std::lock_guard lock(mutex);
        return requests;
    }
    std::vector<std::string> BodiesTo(const std::string& path) {
        std::lock_guard lock(mutex);
        std::vector<std::string> bodies;
        for (const Request& r : requests)
            if (r.path == path) bodies.push_back(r.body);
        return bodies;
    }

    // The current format's reply: zlib, then raw AES-CBC bytes under the shared key.
    static std::string CurrentReply(const std::string& json) {
        const auto compressed = Util::CompressBytes(VXEncoding::ToBytes(json));
        return Raw(std::string(VXEncoding::AsText(*compressed)));
    }
    static std::string Raw(const std::string& plain) {
        const VXPluginsSettings settings = VXPluginsSettings::Get();
        const auto base64 =
            CryptoUtil::EncryptData(plain, settings.serverCryptoKey, settings.serverIV, PaddingMode::PKCS7);
        const auto bytes = VXEncoding::FromBase64(*base64);
        return std::string(VXEncoding::AsText(*bytes));
    }
    // The older format's replies: Base64 AES-CBC text under the shared key.
    static std::string OlderReply(const std::string& plain) {
        return CryptoUtil::EncryptData(plain).value_or("");
    }

private:
    struct Answer {
        int status = 404;
        std::string body;
        double delaySeconds = 0;
    };

    std::mutex mutex;
    std::map<std::string, Answer> answers;
    std::vector<Request> requests;
    testsupport::TestHttpServer http;
    bool started = false;
};

} // namespace pricingtest
