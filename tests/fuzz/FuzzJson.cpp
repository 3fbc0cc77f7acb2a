// Both JSON readers on any bytes: each either reads a value or names the fault, and never crashes, hangs
// or runs out of memory. Where both read a document, they read the same value.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Json strict, relaxed;
    std::string error;
    const bool strictOk = engine::ParseJson(text, strict, error);
    if (!strictOk && error.empty()) std::abort();
    error.clear();
    const bool relaxedOk = engine::ParseRelaxedJson(text, relaxed, error);
    if (!relaxedOk && error.empty()) std::abort();
    if (strictOk) (void)engine::DumpJson(strict);
    if (relaxedOk) (void)engine::DumpJson(relaxed, 2);
    if (strictOk && relaxedOk && strict != relaxed) std::abort();
    return 0;
}
