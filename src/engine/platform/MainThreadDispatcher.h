#pragma once
// MainThreadDispatcher: other threads (network worker, vendor callbacks) hand work to the main thread
// here; the frame loop drains it once per frame.

#include <functional>

namespace engine {

class MainThreadDispatcher {
public:
    // Thread-safe.
    static void Post(std::function<void()> work);
    // Main thread: runs everything posted before the call, in order. Work posted meanwhile waits for the
    // next frame.
    static void Drain();
    static void Clear();
};

}  // namespace engine
