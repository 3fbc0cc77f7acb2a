#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {
struct RunResult {
    int code = -1;
    std::string out;
};

RunResult Exec(const std::string& args) {
    std::string cmd = std::string(SW_GAME_EXE) + " " + args + " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string TempDir() {
    auto dir = std::filesystem::temp_directory_path() / ("sw-exe-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}
}  // namespace

TEST(ExecutableTest, HeadlessRunBootsStartsUpAndExitsZero) {
    std::string dir = TempDir();
    RunResult r = Exec("--headless --frames 120 --data-dir " + dir + " --assets " + SW_ASSETS_DIR);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find(" Launch Awake Begin......"), std::string::npos);
    EXPECT_NE(r.out.find("1 / 10"), std::string::npos);
    EXPECT_NE(r.out.find("10 / 10"), std::string::npos);
    EXPECT_NE(r.out.find("Launch init complete!"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir + "/save.db"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/starwright.log"));
    std::filesystem::remove_all(dir);
}

TEST(ExecutableTest, BadFlagsGiveOneLineTheUsageAndCodeTwo) {
    for (const char* args : {"--frames x --headless", "--what", "--headless"}) {
        RunResult r = Exec(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.out.find("usage: starwright"), std::string::npos) << args;
    }
    RunResult windowed = Exec("--frames 3");
    EXPECT_EQ(windowed.code, 2);
    EXPECT_NE(windowed.out.find("windowed mode is not built yet"), std::string::npos);
}
