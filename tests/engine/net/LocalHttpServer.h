#pragma once
// LocalHttpServer: an HTTP server on 127.0.0.1 at a free port, running on its own thread while the test
// lives. Routes are added before Start(). A handler that stalls should wait with StallFor(), which ends
// early when the server stops, so that tearing down never waits for it.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/platform/MainThreadDispatcher.h"

class LocalHttpServer {
public:
    LocalHttpServer() = default;
    ~LocalHttpServer() { Stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& server() { return server_; }

    // Binds a free port and starts serving; the port, or -1 when nothing could be bound.
    int Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ < 0) return port_;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return port_;
    }
    void Stop() {
        stopping_ = true;
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }
    std::string Url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

    // Sleeps up to `seconds`, less when the server is stopping.
    void StallFor(double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!stopping_ && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

private:
    httplib::Server server_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    int port_ = -1;
};

// Runs the main-thread hand-over until the call is done (or ten seconds pass); true when done.
inline bool PumpUntilDone(const std::shared_ptr<engine::HttpCall>& call, double maxSeconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!call->done() && std::chrono::steady_clock::now() < end) {
        engine::MainThreadDispatcher::Drain();
        if (!call->done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return call->done();
}
