#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/platform/MainThreadDispatcher.h"

using engine::MainThreadDispatcher;

namespace {

class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { MainThreadDispatcher::Clear(); }
    void TearDown() override { MainThreadDispatcher::Clear(); }
};

// Producers post while the main thread drains: every item runs once, on the main thread, and each
// producer's items keep their order.
TEST_F(DispatcherTest, WorkFromManyThreadsRunsOnceInOrderOnTheMainThread) {
    constexpr int kThreads = 6;
    constexpr int kItems = 2000;
    const auto mainId = std::this_thread::get_id();
    std::vector<std::vector<int>> seen(kThreads);  // touched by the main thread only
    std::atomic<int> offThread{0};
    std::atomic<int> producersDone{0};

    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            for (int i = 0; i < kItems; ++i)
                MainThreadDispatcher::Post([&, t, i] {
                    if (std::this_thread::get_id() != mainId) ++offThread;
                    seen[t].push_back(i);
                });
            ++producersDone;
        });

    while (producersDone.load() < kThreads) {
        MainThreadDispatcher::Drain();
        std::this_thread::yield();
    }
    for (auto& p : producers) p.join();
    MainThreadDispatcher::Drain();

    EXPECT_EQ(offThread.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kItems)) << "producer " << t;
        for (int i = 0; i < kItems; ++i) ASSERT_EQ(seen[t][i], i) << "producer " << t;
    }
}

// Work posted while a drain runs, by the work itself or by another thread, waits for the next frame.
TEST_F(DispatcherTest, WorkPostedDuringADrainWaitsForTheNextOne) {
    std::vector<int> order;
    MainThreadDispatcher::Post([&] {
        order.push_back(1);
        MainThreadDispatcher::Post([&] { order.push_back(3); });
        std::thread([&] { MainThreadDispatcher::Post([&] { order.push_back(4); }); }).join();
    });
    MainThreadDispatcher::Post([&] { order.push_back(2); });

    MainThreadDispatcher::Drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    MainThreadDispatcher::Drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    MainThreadDispatcher::Drain();
    EXPECT_EQ(order.size(), 4u);
}

// Clear drops what is waiting without running it, even when a dropped capture posts as it goes away.
TEST_F(DispatcherTest, ClearDropsPendingWorkAndSurvivesAPostFromADestructor) {
    struct PostsWhenGone {
        std::atomic<int>* posted;
        ~PostsWhenGone() {
            MainThreadDispatcher::Post([] {});
            ++*posted;
        }
    };
    std::atomic<int> ran{0};
    std::atomic<int> posted{0};
    std::thread([&] {
        auto guard = std::make_shared<PostsWhenGone>(&posted);
        MainThreadDispatcher::Post([&ran, guard] { ++ran; });
    }).join();

    MainThreadDispatcher::Clear();
    EXPECT_EQ(ran.load(), 0);
    EXPECT_EQ(posted.load(), 1);
    MainThreadDispatcher::Clear();  // the destructor's own post
    MainThreadDispatcher::Drain();
    EXPECT_EQ(ran.load(), 0);
}

}  // namespace
