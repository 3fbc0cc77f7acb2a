// The ordinary suite's run of a fuzz harness: every seed and every saved crash input, each copied into
// a buffer of exactly its size so that AddressSanitizer sees a read past its end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

TEST(FuzzReplay, EverySeedAndSavedCrashInputRunsClean) {
    const fs::path root(SW_FUZZ_INPUTS);
    size_t seeds = 0;
    for (const char* folder : {"corpus", "crashes"}) {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(root / folder, ec))
            if (e.is_regular_file() && e.path().filename() != ".keep") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            SCOPED_TRACE(file.string());
            std::ifstream in(file, std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
            auto exact = std::make_unique<uint8_t[]>(bytes.size());
            if (!bytes.empty()) std::memcpy(exact.get(), bytes.data(), bytes.size());
            EXPECT_EQ(LLVMFuzzerTestOneInput(exact.get(), bytes.size()), 0);
            if (std::string(folder) == "corpus") ++seeds;
        }
    }
    EXPECT_GT(seeds, 0u) << "no seeds in " << (root / "corpus");
}
