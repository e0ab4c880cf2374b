/*
 * Runs NetworkUtil's GET, POST and HEAD calls against an HTTP server in the test process and
 * checks what their callbacks receive. The fixture registers the routes, starts the server and
 * hands a host component to VXHostManager. A test then starts a request routine on that host, or
 * calls a post function that starts its own, and pumps the runtime until the callback has filled a
 * reply. Requests that cannot go out, for want of a network, a URL or a host, call back before the
 * starting call returns, so those tests check the reply without pumping.
 */
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LocalHttpServer.h"
#include "ServicesTestSupport.h"
#include "engine/GameObject.h"
#include "services/Network/NetworkUtil.h"
#include "services/VXHostManager.h"

namespace {

struct Host : engine::Component {};

// What one callback received.
struct Reply {
    // Tells a callback that delivered an absent body from one that has not run yet.
    bool called = false;
    std::optional<Bytes> body;
    std::optional<std::string> text;
    ResponseHeader header;
    std::string bodyText() const {
        // The marker keeps an absent body apart from an empty one when two texts are compared.
        return body ? std::string(body->begin(), body->end()) : std::string("<absent>");
    }
};

class NetworkUtilTest : public ServicesTest {
protected:
    NetworkUtilTest() : host(engine::GameObject::create("VXPluginManager").addComponent<Host>()) {
        // The base constructor has just reset VXHostManager, so the host must be registered here,
        // after it. The post functions depend on this registration.
        VXHostManager::Initialize(host);
        auto& r = server.routes();
        r.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("Date", "Fri, 02 Jan 1970 00:00:00 GMT");
            res.set_content("id=" + req.get_param_value("id"), "text/plain");
        });
        r.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Joins what the server received with a bar, so one comparison covers both the content
            // type and the raw body.
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        r.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_header("X-Reason", "no such item");
            res.set_content("not here", "text/plain");
        });
        r.Get("/created", [](const httplib::Request&, httplib::Response& res) {
            res.status = 201;
            res.set_content("made", "text/plain");
        });
        r.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            // Blocks the handler, so the client's own timeout has to end the request.
            server.holdUntilReleased();
            res.set_content("late", "text/plain");
        });
        auto garbage = [](const httplib::Request&, httplib::Response& res) {
            // Twelve bytes: 0xFF, which UTF-8 never uses, nine readable characters, a continuation
            // byte with no lead byte, and a lead byte cut off from its continuation.
            res.set_content(std::string("\xff{not json\x80\xc3", 12), "application/octet-stream");
        };
        r.Get("/garbage", garbage);
        r.Post("/garbage", garbage);
        r.Get("/country", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_header("country_code", "IN");
            res.set_header("country_name", "India");
        });
        // The server starts after the last route is registered, so the route table does not change
        // while requests are being served.
        server.start();
    }

    // The callback holds the reply by reference, so the reply must stay in place until the request
    // has called back.
    NetworkUtil::BytesCallback Into(Reply& reply) {
        return [&reply](const std::optional<Bytes>& body, const ResponseHeader& header) {
            reply.called = true;
            reply.body = body;
            reply.header = header;
        };
    }
    // The default wait of 10 seconds is longer than the request timeouts used here (1 or 5), so a
    // request that times out still reports before the wait gives up.
    bool Await(const Reply& reply, double seconds = 10) {
        return PumpUntil(
            rt, [&] { return reply.called; }, seconds);
    }
    Reply Get(const std::string& path, std::string query = "", int timeout = 5) {
        Reply reply;
        host.startRoutine(NetworkUtil::WebRequest(server.url(path), std::move(query), timeout, Into(reply),
                                                  HTTPMethod::GET, "Test->>", ""));
        // EXPECT rather than ASSERT, because ASSERT macros return without a value and cannot stand
        // in a function that returns a Reply.
        EXPECT_TRUE(Await(reply)) << path;
        return reply;
    }

    // Counted on the server's side and read by the test, hence atomic. It is declared before the
    // server, so it outlives the handlers that increment it.
    std::atomic<int> hits{0};
    LocalHttpServer server;
    Host& host;
};

TEST_F(NetworkUtilTest, AGetCarriesTheCallersQueryTextAndAnswersWithTheBody) {
    Reply r = Get("/echo", "?id=7");
    EXPECT_EQ(r.bodyText(), "id=7");
    EXPECT_TRUE(r.header.IsSuccess());
    EXPECT_EQ(r.header.StatusCode(), 200);
    EXPECT_EQ(r.header.Date(), "Fri, 02 Jan 1970 00:00:00 GMT");
    EXPECT_GE(r.header.ElaspedTimeInSec(), 0.0);
    // The log shows the address and the query as the two separate arguments they were, joined by
    // the label.
    EXPECT_TRUE(logs.contains("Test->>Url: " + server.url("/echo") + ", dataToSend: ?id=7"));
    EXPECT_TRUE(logs.contains("Test->>Time Consumed In Network Call (Seconds): "));
}

TEST_F(NetworkUtilTest, APostSendsTheRawBodyWithItsContentTypeAndAnswersAsText) {
    Reply r;
    // No startRoutine here: the post function is called directly and starts its request itself.
    NetworkUtil::WebRequest_Post(
        server.url("/echo"), R"({"gameId":"g"})", 5,
        [&r](const std::optional<std::string>& text, const ResponseHeader& header) {
            r.called = true;
            r.text = text;
            r.header = header;
        },
        "Pricing->>", "application/json");
    ASSERT_TRUE(Await(r));
    EXPECT_EQ(r.text, R"(application/json|{"gameId":"g"})");
    EXPECT_TRUE(r.header.IsSuccess());
}

TEST_F(NetworkUtilTest, AnErrorStatusKeepsStatusAndHeadersButNotTheBody) {
    Reply r = Get("/missing");
    // The server did send "not here"; for a 404 that text is dropped and the callback gets an
    // absent body.
    EXPECT_EQ(r.body, std::nullopt);
    EXPECT_EQ(r.header.StatusCode(), 404);
    EXPECT_FALSE(r.header.IsSuccess());
    // ASSERT, because the next line dereferences the optional headers.
    ASSERT_TRUE(r.header.Headers());
    EXPECT_EQ(r.header.Headers()->at("X-Reason"), "no such item");
    EXPECT_TRUE(logs.contains("Test->>Error in network connection, Error: "));
}

TEST_F(NetworkUtilTest, OnlyAnExact200IsSuccess) {
    Reply r = Get("/created");
    // A 201 still delivers its body, unlike the 404 above, yet does not count as success. A caller
    // that tests only IsSuccess therefore treats it as a failure.
    EXPECT_EQ(r.bodyText(), "made");
    EXPECT_FALSE(r.header.IsSuccess());
    // These headers are built directly, so the rule is checked for further statuses without a
    // request.
    for (int64_t status : {200, 201, 204, 304, 500})
        EXPECT_EQ(ResponseHeader(engine::WebHeaders{}, status).IsSuccess(), status == 200) << status;
}

TEST_F(NetworkUtilTest, TheDateHeaderIsFoundHoweverItIsSpelt) {
    for (const char* name : {"Date", "date", "DATE"})
        EXPECT_EQ(ResponseHeader(engine::WebHeaders{{name, "Thu, 01 Jan 1970 00:00:01 GMT"}}, 200).Date(),
                  "Thu, 01 Jan 1970 00:00:01 GMT")
            << name;
    // A missing Date header, or a header record that never saw a response, gives an empty text
    // rather than an error.
    EXPECT_EQ(ResponseHeader(engine::WebHeaders{{"Server", "x"}}, 200).Date(), "");
    EXPECT_EQ(ResponseHeader().Date(), "");
}

TEST_F(NetworkUtilTest, TheLogFormOfAHeaderWithBytesThatAreNotUtf8DoesNotThrow) {
    const ResponseHeader header(engine::WebHeaders{{"Date", "Thu, 01 Jan 1970 \xFF\xFE GMT"}}, 200);
    std::string text;
    ASSERT_NO_THROW(text = header.ToString());
    // Only the status and the readable part of the date are required, which leaves open how the
    // invalid bytes are shown.
    EXPECT_NE(text.find("\"StatusCode\":200"), std::string::npos) << text;
    EXPECT_NE(text.find("Thu, 01 Jan 1970"), std::string::npos) << text;
}

TEST_F(NetworkUtilTest, AServerThatHangsEndsInATimeOut) {
    Reply r = Get("/hang", "", 1);
    EXPECT_EQ(r.body, std::nullopt);
    // No response arrived, so there is no HTTP status and the field stays 0.
    EXPECT_EQ(r.header.StatusCode(), 0);
    // Slightly under the 1 second timeout, to leave room for timer granularity while still proving
    // that the request waited.
    EXPECT_GE(r.header.ElaspedTimeInSec(), 0.9);
    EXPECT_TRUE(logs.contains("Test->>Error in network connection, Error: "));

    // The quiet form keeps the failure text in the record instead of the log.
    Reply quiet;
    // The first request logged the same error text, so the log is emptied before checking that the
    // second one leaves it out.
    logs.clear();
    // The log text stands before the method here, which selects a different overload from the one
    // the fixture's Get uses.
    host.startRoutine(NetworkUtil::WebRequest(server.url("/hang"), "", 1, Into(quiet), "", HTTPMethod::GET));
    ASSERT_TRUE(Await(quiet));
    // A search backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(quiet.header.GetError().rfind("Error in network connection, Error:", 0), 0u)
        << quiet.header.GetError();
    EXPECT_EQ(quiet.header.ConnectionResult(), "ConnectionError");
    EXPECT_FALSE(logs.contains("Error in network connection"));
}

TEST_F(NetworkUtilTest, ARefusedConnectionIsAnAbsentBodyWithStatusZero) {
    // A port that was bound and closed without listening refuses at once.
    int closedPort = 0;
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zero initialisation leaves the port at 0, which asks the kernel for a free one;
        // getsockname reads back the port it chose.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), len), 0);
        ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
        closedPort = ntohs(addr.sin_port);
        ::close(fd);
    }
    Reply r;
    host.startRoutine(NetworkUtil::WebRequest("http://127.0.0.1:" + std::to_string(closedPort) + "/x", "", 5,
                                              Into(r), HTTPMethod::GET, "Test->>", ""));
    ASSERT_TRUE(Await(r));
    EXPECT_EQ(r.body, std::nullopt);
    EXPECT_EQ(r.header.StatusCode(), 0);
    EXPECT_FALSE(r.header.IsSuccess());
    // Well below the 5 second timeout, so the request ended by refusal and not by waiting.
    EXPECT_LT(r.header.ElaspedTimeInSec(), 4.0);
    EXPECT_TRUE(logs.contains("Test->>Error in network connection, Error: "));
}

TEST_F(NetworkUtilTest, OfflineAPostCallsBackBeforeItReturns) {
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(NetworkUtil::IsNetworkAvailable());
    Reply r;
    NetworkUtil::WebRequest_Post_With_Bytes(server.url("/echo"), "x", 5, Into(r), "Pricing->>",
                                            "application/json");
    // Checked without pumping: the callback must already have run inside the post call.
    ASSERT_TRUE(r.called);
    EXPECT_EQ(r.body, std::nullopt);
    EXPECT_EQ(r.header.StatusCode(), 0);
    // Absent, not empty: no response was received. The 404 reply, by contrast, does carry headers.
    EXPECT_FALSE(r.header.Headers());
    EXPECT_LT(r.header.ElaspedTimeInSec(), 0.5);
    EXPECT_TRUE(logs.contains("Pricing->>Network is Not Available"));

    Reply quiet;
    host.startRoutine(NetworkUtil::WebRequest(server.url("/echo"), "", 5, Into(quiet), "", HTTPMethod::GET));
    ASSERT_TRUE(quiet.called);
    EXPECT_EQ(quiet.header.GetError(), "Network is Not Available");

    // A carrier connection counts as available, just as a network must for the other tests'
    // requests to go out.
    engine::Application::setInternetReachability(engine::NetworkReachability::ReachableViaCarrier);
    EXPECT_TRUE(NetworkUtil::IsNetworkAvailable());
}

TEST_F(NetworkUtilTest, AnAbsentUrlCallsBackAtOnce) {
    Reply logged, quiet;
    host.startRoutine(
        NetworkUtil::WebRequest(std::nullopt, "", 5, Into(logged), HTTPMethod::GET, "Test->>", ""));
    // An empty address is treated like an absent one, and the method makes no difference to that.
    host.startRoutine(NetworkUtil::WebRequest(std::string(), "", 5, Into(quiet), "", HTTPMethod::POST));
    EXPECT_TRUE(logged.called && quiet.called);
    EXPECT_TRUE(logs.contains("Test->>Url is null"));
    EXPECT_EQ(quiet.header.GetError(), "Url is null or empty");
}

TEST_F(NetworkUtilTest, WithoutARoutineHostTheCallerStillHearsBack) {
    // Besides the data folder this drops the host registered by the fixture, so the post function
    // has nothing to start a routine on.
    VXHostManager::ResetDataFolder();
    Reply r;
    NetworkUtil::WebRequest_Post_With_Bytes(server.url("/echo"), "x", 5, Into(r), "Pricing->>",
                                            "application/json");
    EXPECT_TRUE(r.called);
    EXPECT_EQ(r.body, std::nullopt);
    EXPECT_TRUE(logs.contains("No routine host"));
}

TEST_F(NetworkUtilTest, ABadReplyBodyIsHandedOverWithoutHarm) {
    Reply r;
    NetworkUtil::WebRequest_Post(
        server.url("/garbage"), "", 5,
        [&r](const std::optional<std::string>& text, const ResponseHeader& h) {
            r.called = true;
            r.text = text;
            r.header = h;
        },
        "", "");
    ASSERT_TRUE(Await(r));
    // Bytes that are not UTF-8 become replacement characters, never a failure.
    ASSERT_TRUE(r.text);
    EXPECT_NE(r.text->find("{not json"), std::string::npos);
    // These three bytes are the UTF-8 form of U+FFFD, the replacement character.
    EXPECT_NE(r.text->find("\xef\xbf\xbd"), std::string::npos);
    // The byte callback gets the same body unconverted, so its size is still 12.
    Reply bytes = Get("/garbage");
    ASSERT_TRUE(bytes.body);
    EXPECT_EQ(bytes.body->size(), 12u);
}

TEST_F(NetworkUtilTest, AHeadRequestGivesTheResponseHeaders) {
    bool called = false;
    std::optional<engine::WebHeaders> headers;
    auto into = [&](const std::optional<engine::WebHeaders>& h) {
        called = true;
        headers = h;
    };
    // The route is registered for GET; httplib also answers HEAD requests through GET handlers.
    host.startRoutine(NetworkUtil::HeadRequest(server.url("/country"), into, "Country->>"));
    ASSERT_TRUE(PumpUntil(rt, [&] { return called; }));
    ASSERT_TRUE(headers);
    EXPECT_EQ(headers->at("country_code"), "IN");
    EXPECT_EQ(headers->at("country_name"), "India");
    EXPECT_TRUE(logs.contains("Country->>Hitting Url: " + server.url("/country")));
    // This line is logged even though the request succeeded.
    EXPECT_TRUE(logs.contains("Country->>Error Msg : "));

    // Both requests share the flag and the callback, so the flag must be cleared before the second
    // one.
    called = false;
    const int before = hits;
    host.startRoutine(NetworkUtil::HeadRequest(std::string(), into, "Country->>"));
    EXPECT_TRUE(called);
    // The first request left headers here, so their absence shows that the second callback
    // delivered an empty optional.
    EXPECT_FALSE(headers);
    // An unchanged counter shows that the empty address never reached the server.
    EXPECT_EQ(hits, before);
}

} // namespace
