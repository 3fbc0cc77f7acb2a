// One message to ten handlers, with and without an argument.

#include <benchmark/benchmark.h>

#include <vector>

#include "framework/msg/Send.h"

namespace {

// Times one broadcast reaching ten handlers: with no argument, with a float argument built once,
// and with one built for each send. Each benchmark registers a method of ten counters, sends in
// the timed loop, then resets the singletons while the counters are still alive.
struct Counter {
    int calls = 0;
    // A running sum, not the latest value: three sends of 0.5 leave 1.5.
    float last = 0;
    void OnMsg(const MsgArgs&) { ++calls; }
    void OnProgress(const MsgArgs& args) { last += args.Float(0); }
};

void BM_SendToTenHandlers(benchmark::State& state) {
    // Sized up front and never resized, because the callbacks point at its elements.
    std::vector<Counter> counters(10);
    for (Counter& c : counters)
        Send::RegisterMsg(SendType::RefreshBuildUI, BroadcastCallBack(&c, &Counter::OnMsg));
    for (auto _ : state) Send::SendMsg(SendType::RefreshBuildUI);
    benchmark::DoNotOptimize(counters[9].calls);
    SingletonRegistry::ResetAllForTests();
}
BENCHMARK(BM_SendToTenHandlers);

void BM_SendFloatToTenHandlers(benchmark::State& state) {
    std::vector<Counter> counters(10);
    for (Counter& c : counters)
        Send::RegisterMsg(SendType::LoadingProgress, BroadcastCallBack(&c, &Counter::OnProgress));
    // Built before the timed loop, so its construction stays out of the measurement.
    const MsgArgs args{0.5f};
    for (auto _ : state) Send::SendMsg(SendType::LoadingProgress, args);
    benchmark::DoNotOptimize(counters[9].last);
    SingletonRegistry::ResetAllForTests();
}
BENCHMARK(BM_SendFloatToTenHandlers);

// The same with the argument array built at each send, as most senders do.
void BM_SendBoxedFloatToTenHandlers(benchmark::State& state) {
    std::vector<Counter> counters(10);
    for (Counter& c : counters)
        Send::RegisterMsg(SendType::LoadingProgress, BroadcastCallBack(&c, &Counter::OnProgress));
    for (auto _ : state) Send::SendMsg(SendType::LoadingProgress, {MsgArg(0.5f)});
    benchmark::DoNotOptimize(counters[9].last);
    SingletonRegistry::ResetAllForTests();
}
BENCHMARK(BM_SendBoxedFloatToTenHandlers);

}  // namespace
