#include <gtest/gtest.h>

#include "engine/net/HttpClient.h"
#include "engine/net/LocalHttpServer.h"
#include "engine/platform/MainThreadDispatcher.h"

using engine::HttpClient;
using engine::HttpRequest;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = server.server();
        // Runs on the server's thread. The test reads contentType only after the call is done,
        // when this write is long finished.
        s.Get("/doc", [this](const httplib::Request& req, httplib::Response& res) {
            contentType = req.get_header_value("Content-Type");
            res.set_content("{'a': 1}", "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            server.StallFor(5);
            res.set_content("late", "text/plain");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        // Sends no total length up front, unlike /big, so a size cap can only be noticed while the
        // parts arrive: ten parts of 500 bytes, of which the third takes the total past 1000.
        s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 5000) {
                    sink.done();
                    return true;
                }
                std::string part(500, 'y');
                return sink.write(part.data(), part.size());
            });
        });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        // Counts down to 0, one redirect per step, so /hop/N costs exactly N redirects before the
        // body comes.
        s.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            int n = std::stoi(req.matches[1]);
            if (n == 0)
                res.set_content("arrived", "text/plain");
            else
                res.set_redirect("/hop/" + std::to_string(n - 1));
        });
        ASSERT_GT(server.Start(), 0);
    }
    void TearDown() override {
        // The client goes first so that no call is still running when the server stops. Clear()
        // comes last to cover whatever the first two steps hand over.
        HttpClient::Shutdown();
        server.Stop();
        engine::MainThreadDispatcher::Clear();
    }

    HttpRequest Req(const std::string& path) {
        HttpRequest r;
        r.url = server.Url(path);
        // Shorter than the ten seconds PumpUntilDone waits, so a hung call ends with its own error
        // instead of the pump running out.
        r.timeoutSeconds = 5;
        return r;
    }

    LocalHttpServer server;
    std::string contentType;
};

TEST_F(HttpClientTest, GetDeliversBodyAndHeadersOnTheMainThread) {
    HttpRequest r = Req("/doc");
    r.headers = {{"Content-Type", "text/plain"}};
    auto call = HttpClient::Get(r);
    // Nothing lands before the main thread takes it.
    EXPECT_FALSE(call->done());
    ASSERT_TRUE(PumpUntilDone(call));
    EXPECT_TRUE(call->response().ok) << call->response().error;
    EXPECT_EQ(call->response().status, 200);
    EXPECT_EQ(call->response().body, "{'a': 1}");
    EXPECT_EQ(contentType, "text/plain");
}

TEST_F(HttpClientTest, FailuresCarryAReason) {
    // Each reason is a fragment looked for in the error text. /hop/4 needs one redirect more than
    // the 3 allowed.
    struct Case {
        const char* path;
        size_t cap;
        int redirects;
        const char* reason;
    } cases[] = {
        {"/missing", 1u << 20, 3, "HTTP 404"},
        {"/big", 1000, 3, "longer than 1000 bytes"},
        {"/big-chunked", 1000, 3, "longer than 1000 bytes"},
        {"/to-file", 1u << 20, 3, "file"},
        {"/hop/4", 1u << 20, 3, "redirect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpRequest r = Req(c.path);
        r.maxBodyBytes = c.cap;
        r.maxRedirects = c.redirects;
        auto call = HttpClient::Get(r);
        ASSERT_TRUE(PumpUntilDone(call));
        EXPECT_FALSE(call->response().ok);
        EXPECT_TRUE(call->response().body.empty());
        EXPECT_NE(call->response().error.find(c.reason), std::string::npos) << call->response().error;
    }
}

TEST_F(HttpClientTest, FollowsAFewRedirects) {
    // The path is 3, 2, 1, 0. The request leaves maxRedirects alone, so its default must allow
    // three.
    auto call = HttpClient::Get(Req("/hop/3"));
    ASSERT_TRUE(PumpUntilDone(call));
    EXPECT_TRUE(call->response().ok) << call->response().error;
    EXPECT_EQ(call->response().body, "arrived");
}

TEST_F(HttpClientTest, StalledServerEndsAtTheTimeLimit) {
    HttpRequest r = Req("/stall");
    r.timeoutSeconds = 0.3;
    auto call = HttpClient::Get(r);
    // Waits 4 seconds, less than the 5 the handler stalls, so a client that ignored its 0.3 second
    // limit would fail here.
    ASSERT_TRUE(PumpUntilDone(call, 4));
    EXPECT_FALSE(call->response().ok);
    EXPECT_NE(call->response().error.find("within"), std::string::npos) << call->response().error;
}

TEST_F(HttpClientTest, ConnectionRefused) {
    // Starting and stopping a server yields a port where nothing listens any more.
    LocalHttpServer gone;
    ASSERT_GT(gone.Start(), 0);
    std::string url = gone.Url("/doc");
    gone.Stop();
    HttpRequest r;
    r.url = url;
    auto call = HttpClient::Get(r);
    ASSERT_TRUE(PumpUntilDone(call));
    EXPECT_FALSE(call->response().ok);
    EXPECT_EQ(call->response().status, 0);
    EXPECT_FALSE(call->response().error.empty());
}

TEST_F(HttpClientTest, OnlyWebAddressesAreFetchedAndTheyFailAtOnce) {
    for (const char* url : {"", "file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://h", "http://",
                            "https:///path", "http://host name/", "javascript:alert(1)", "/relative"}) {
        SCOPED_TRACE(url);
        HttpRequest r;
        r.url = url;
        auto call = HttpClient::Get(r);
        EXPECT_EQ(HttpClient::InFlight(), 0u);
        // One drain without any waiting must be enough, because a refused address never becomes a
        // call in flight.
        engine::MainThreadDispatcher::Drain();
        ASSERT_TRUE(call->done());
        EXPECT_FALSE(call->response().ok);
        EXPECT_FALSE(call->response().error.empty());
    }
    EXPECT_TRUE(HttpClient::IsWebUrl("HTTPS://example.com/a?b=c"));
    EXPECT_TRUE(HttpClient::IsWebUrl("http://127.0.0.1:8080"));
}

TEST_F(HttpClientTest, ShutdownCancelsACallInFlight) {
    HttpRequest r = Req("/stall");
    // Far longer than the test waits, so only Shutdown() can end the call in time.
    r.timeoutSeconds = 30;
    auto call = HttpClient::Get(r);
    EXPECT_EQ(HttpClient::InFlight(), 1u);
    HttpClient::Shutdown();
    EXPECT_EQ(HttpClient::InFlight(), 0u);
    ASSERT_TRUE(PumpUntilDone(call, 1));
    EXPECT_EQ(call->response().error, "cancelled");
}

TEST(HttpEscape, QueryValuesArePercentEncoded) {
    EXPECT_EQ(HttpClient::EscapeQueryValue("abc-_.~09"), "abc-_.~09");
    EXPECT_EQ(HttpClient::EscapeQueryValue("a&b=c d#/?"), "a%26b%3Dc%20d%23%2F%3F");
    // Encoding works byte by byte: one character of three UTF-8 bytes becomes three escapes.
    EXPECT_EQ(HttpClient::EscapeQueryValue("\xE4\xB8\xAD"), "%E4%B8%AD");
}

}  // namespace
