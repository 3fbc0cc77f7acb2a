#pragma once
// HttpClient: HTTP GET on a worker thread. The finished response is handed to the main thread through the
// main-thread dispatcher, so a routine polls it once a frame (`while (!call->done()) co_await NextFrame();`)
// and reads it there; nothing of a call is touched by game code off the main thread.
// Only http and https are spoken (redirects too, a few at most), certificates are checked, the whole
// exchange has a time limit and the body a size cap.

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    double timeoutSeconds = 10;      // the whole exchange, connection and redirects included
    size_t maxBodyBytes = 1u << 20;  // a longer body fails the request
    int maxRedirects = 3;
};

struct HttpResponse {
    bool ok = false;  // a 2xx answer with its whole body
    long status = 0;  // 0 when no answer came
    std::string body;
    std::string error;  // why it failed, for the log
};

// One request in flight. Main thread only, apart from the flags the worker reads.
class HttpCall {
public:
    bool done() const { return done_; }
    // Valid once done().
    const HttpResponse& response() const { return response_; }
    // Asks the worker to give up; the call then finishes with an error.
    void Cancel() { cancelled_ = true; }

private:
    friend class HttpClient;
    bool done_ = false;
    HttpResponse response_;
    std::atomic<bool> cancelled_{false};
};

class HttpClient {
public:
    // Starts a GET. An address that is empty or not http(s) finishes the call at once with an error
    // (still delivered on the main thread, so callers have one path).
    static std::shared_ptr<HttpCall> Get(HttpRequest request);

    // True for an absolute http:// or https:// address with a host.
    static bool IsWebUrl(const std::string& url);
    // Percent-encodes everything but unreserved characters, for a value inside a query string.
    static std::string EscapeQueryValue(const std::string& value);

    // Cancels every call in flight and waits for the workers to end (shutdown, tests).
    static void Shutdown();
    // Requests whose worker has not ended yet.
    static size_t InFlight();
};

}  // namespace engine
