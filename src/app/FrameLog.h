#pragma once
// FrameLog: the time of every windowed frame, one line each (--frame-log FILE), to find the frames a
// player would feel: the work of the frame (logic and drawing), the buffer swap, and the time since the
// frame before (pacing included). Closing it logs the median, the 99th percentile and the worst frame.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class FrameLog {
public:
    FrameLog() = default;
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // False (with the reason logged) when the file cannot be written; the game runs on without it.
    bool Open(const std::string& file);
    bool open() const { return file_ != nullptr; }
    // One frame's times in milliseconds.
    void Add(double workMs, double swapMs, double intervalMs);
    // Writes out what is left and logs the summary; a second call does nothing.
    void Close();

    struct Summary {
        size_t frames = 0;
        double median = 0, p99 = 0, worst = 0;
        int64_t worstFrame = 0;  // 1 is the first frame
        size_t over20 = 0;       // frames whose work took more than 20 ms
    };
    // Of the work times so far.
    Summary Summarise() const;

private:
    std::FILE* file_ = nullptr;
    std::string name_;
    std::vector<float> work_;
    bool failed_ = false;
};
