/*
 * Queues work from any thread under a mutex and runs it, in posting order, on the thread that
 * calls Drain.
 */
#include "engine/platform/MainThreadDispatcher.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {
std::mutex& M() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& Q() {
    static std::vector<std::function<void()>> q;
    return q;
}
}  // namespace

void MainThreadDispatcher::Post(std::function<void()> work) {
    std::lock_guard lock(M());
    Q().push_back(std::move(work));
}

void MainThreadDispatcher::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(M());
        // Taking the whole queue lets work run unlocked, so it can post without deadlock; what it
        // posts waits for the next Drain.
        batch.swap(Q());
    }
    for (auto& w : batch)
        if (w) w();
}

void MainThreadDispatcher::Clear() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(M());
        dropped.swap(Q());
    }
    // Destroyed outside the lock: a capture's destructor may post again.
}

}  // namespace engine
