// The save import's reading of a file on any bytes: a document is accepted whole within its caps or
// refused with a reason, never half-read.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/save/SaveTransfer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SaveTransfer::Values values;
    std::string error;
    const bool ok = SaveTransfer::Parse(text, values, error);
    if (ok ? values.size() > SaveTransfer::kMaxKeys : (!values.empty() || error.empty())) std::abort();
    return 0;
}
