/*
 * Drives FrameLog with made-up frame times and checks both of its outputs: the CSV file and the
 * summary line that closing it writes to the log. A LogLines object must exist before the work
 * starts, because it hears only what is logged while its sink is registered.
 */
#include "app/FrameLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

// Keeps what is logged while it lives. The sink captures this, so the object must stay where it
// was made, and lines is declared first because the sink's function appends to it.
struct LogLines {
    std::vector<std::string> lines;
    int sink = engine::Log::AddSink([this](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    ~LogLines() { engine::Log::RemoveSink(sink); }
};

TEST(FrameLogTest, WritesEveryFrameAndSummarisesTheWork) {
    const auto file = std::filesystem::temp_directory_path() / "sw-frame-log-test.csv";
    LogLines log;
    {
        FrameLog frames;
        ASSERT_TRUE(frames.Open(file.string()));
        // 98 quick frames, one slow and one spike: the spike is the worst, and the only one over 20 ms.
        for (int i = 0; i < 98; ++i) frames.Add(3.0, 0.5, 16.7);
        frames.Add(12.0, 0.5, 16.7);
        frames.Add(25.0, 0.5, 30.0);
        const FrameLog::Summary s = frames.Summarise();
        EXPECT_EQ(s.frames, 100u);
        EXPECT_FLOAT_EQ(s.median, 3.0f);
        // Sorted, 12.0 is at index 98 and 25.0 at index 99, so p99 here is the value with 99
        // others below it; the 99th counted from one would be 12.0.
        EXPECT_FLOAT_EQ(s.p99, 25.0f);
        EXPECT_FLOAT_EQ(s.worst, 25.0f);
        EXPECT_EQ(s.worstFrame, 100);
        EXPECT_EQ(s.over20, 1u);
    }  // closed: written out and summed up in the log
    std::ifstream in(file);
    std::vector<std::string> rows;
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    ASSERT_EQ(rows.size(), 101u);
    EXPECT_EQ(rows[0], "frame,work_ms,swap_ms,interval_ms");
    EXPECT_EQ(rows[100], "100,25.000,0.500,30.000");
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find("100 frames"), std::string::npos) << log.lines.back();
    EXPECT_NE(log.lines.back().find("1 over 20 ms"), std::string::npos) << log.lines.back();
    std::filesystem::remove(file);
}

TEST(FrameLogTest, AFileThatCannotBeWrittenIsReportedAndTheFramesGoOn) {
    LogLines log;
    FrameLog frames;
    // /dev/null is no folder, so nothing can be created under it, even by root.
    EXPECT_FALSE(frames.Open("/dev/null/frames.csv"));
    EXPECT_FALSE(frames.open());
    frames.Add(3.0, 0.5, 16.7);  // nothing to write to: no harm
    frames.Close();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("/dev/null/frames.csv"), std::string::npos);
}

}  // namespace
