// The Java bridge's costs on a real JVM: a static call whose class and method are cached, the same through
// a resolved method handle, and a proxy callback from Java into C++.

#include <benchmark/benchmark.h>

#include "engine/java/Java.h"
#include "engine/java/JavaProxy.h"
#include "engine/java/JvmTestHost.h"

using namespace engine::java;

namespace {
void CachedStaticCall(benchmark::State& state) {
    if (!JvmTestHost::Start(false)) return state.SkipWithError("no JVM");
    int32_t sum = 0;
    for (auto _ : state) {
        sum += Java::CallStatic("standin.Probe", "add", {int32_t{1}, int32_t{2}}).Int();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(CachedStaticCall);

void ResolvedStaticCall(benchmark::State& state) {
    if (!JvmTestHost::Start(false)) return state.SkipWithError("no JVM");
    JavaMethod add = JavaMethod::Static("standin.Probe", "add", {int32_t{0}, int32_t{0}});
    int32_t sum = 0;
    for (auto _ : state) {
        sum += add.Call({int32_t{1}, int32_t{2}}).Int();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(ResolvedStaticCall);

void ProxyCallback(benchmark::State& state) {
    if (!JvmTestHost::Start(false)) return state.SkipWithError("no JVM");
    int64_t calls = 0;
    JavaProxy proxy = JavaProxy::Create("standin.Probe$Listener", [&](const JavaProxyCall&) -> JavaArg {
        ++calls;
        return nullptr;
    });
    constexpr int32_t kBatch = 1000;
    for (auto _ : state) Java::CallStatic("standin.Probe", "pingMany", {proxy.object(), kBatch});
    state.SetItemsProcessed(calls);
}
BENCHMARK(ProxyCallback);
}  // namespace
