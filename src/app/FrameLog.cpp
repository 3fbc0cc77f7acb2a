/*
 * Keeps each frame's work time twice, as a row in the file and in work_, so the summary never has
 * to read the file back. Open ends an earlier log and starts afresh, Add records while a file is
 * open, and Close reports from memory. A full disk therefore costs rows but not the summary.
 */
#include "app/FrameLog.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

using engine::Log;

FrameLog::~FrameLog() { Close(); }

bool FrameLog::Open(const std::string& file) {
    Close();
    name_ = file;
    // Close leaves work_ alone, so Summarise still answers for a finished log; opening the next
    // one is what empties it.
    work_.clear();
    failed_ = false;
    file_ = std::fopen(file.c_str(), "w");
    if (!file_) {
        Log::Error("The frame log " + file + " cannot be written (" + std::strerror(errno) +
                   "); frames are not logged");
        return false;
    }
    std::fputs("frame,work_ms,swap_ms,interval_ms\n", file_);
    return true;
}

void FrameLog::Add(double workMs, double swapMs, double intervalMs) {
    if (!file_) return;
    work_.push_back(static_cast<float>(workMs));
    // The frame number is the size after the push, so rows count from 1 as worstFrame does.
    if (std::fprintf(file_, "%zu,%.3f,%.3f,%.3f\n", work_.size(), workMs, swapMs, intervalMs) < 0 &&
        !failed_) {
        // A full disk: say so once, keep the summary.
        Log::Warning("The frame log " + name_ + " could not be written further");
        failed_ = true;
    }
}

FrameLog::Summary FrameLog::Summarise() const {
    Summary s;
    s.frames = work_.size();
    if (work_.empty()) return s;
    // Of several equal maxima this finds the first, so a tie names the earliest frame.
    auto worst = std::max_element(work_.begin(), work_.end());
    s.worst = *worst;
    s.worstFrame = static_cast<int64_t>(worst - work_.begin()) + 1;
    s.over20 =
        static_cast<size_t>(std::count_if(work_.begin(), work_.end(), [](float w) { return w > 20.0f; }));
    std::vector<float> sorted = work_;
    std::sort(sorted.begin(), sorted.end());
    // Takes index q * n, rounded down and held to the last entry: 150 frames give index 75 for the
    // median and 148 for p99, one frame gives 0 for both.
    auto at = [&](double q) {
        return sorted[std::min(sorted.size() - 1,
                               static_cast<size_t>(q * static_cast<double>(sorted.size())))];
    };
    s.median = at(0.5);
    s.p99 = at(0.99);
    return s;
}

void FrameLog::Close() {
    if (!file_) return;
    // fclose writes out buffered rows, so a full disk may show up only here. A failure that Add
    // has reported is not reported again.
    const bool ok = std::fclose(file_) == 0 && !failed_;
    file_ = nullptr;
    if (!ok && !failed_) Log::Warning("The frame log " + name_ + " could not be written in full");
    const Summary s = Summarise();
    char line[256];
    std::snprintf(
        line, sizeof line,
        "Frame log %s: %zu frames, work median %.2f ms, p99 %.2f ms, worst %.2f ms (frame %lld), %zu over "
        "20 ms",
        name_.c_str(), s.frames, s.median, s.p99, s.worst, static_cast<long long>(s.worstFrame), s.over20);
    Log::Info(line);
}
