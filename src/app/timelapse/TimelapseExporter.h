#pragma once
// TimelapseExporter: runs one video export on a thread of its own, so the game keeps its frame rate;
// the window polls its status for the progress bar and the result.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "app/timelapse/TimelapseEncoder.h"

namespace timelapse {

struct ExportStatus {
    enum class State { Idle, Running, Done, Failed, Cancelled };
    State state = State::Idle;
    float progress = 0;   // 0..1 while running
    std::string file;     // where the video went (Done)
    std::string message;  // why it failed (Failed)
};

class TimelapseExporter {
public:
    ~TimelapseExporter();
    // False (with `error`) while another export runs.
    bool Start(EncodeJob job, std::string& error);
    ExportStatus Status() const;
    bool running() const { return Status().state == ExportStatus::State::Running; }
    // Asks a running export to stop; it leaves no file behind.
    void Cancel() { cancel_ = true; }
    // Blocks until the running export (if any) has ended.
    void Wait();

private:
    mutable std::mutex mutex_;
    ExportStatus status_;
    std::atomic<bool> cancel_{false};
    std::thread thread_;
};

// Where videos go: `xdg-user-dir VIDEOS` (run directly, without a shell) when it names a folder that
// exists and is not the home folder itself, else `fallback`.
std::string VideosFolder(const std::string& fallback);

}  // namespace timelapse
