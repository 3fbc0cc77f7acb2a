/*
 * Runs EncodeTimelapse on a worker thread and finds the folder for videos. Start launches the
 * worker, which reports progress and its outcome through status_; mutex_ guards that status, and
 * callers read a copy. Cancelling goes through an atomic flag that the encoder polls, so it needs
 * no lock.
 */
#include "app/timelapse/TimelapseExporter.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

extern char** environ;

namespace timelapse {

TimelapseExporter::~TimelapseExporter() {
    // Cancelling first keeps the wait short. The worker uses this object, so it has to end before
    // the members go.
    Cancel();
    Wait();
}

bool TimelapseExporter::Start(EncodeJob job, std::string& error) {
    std::lock_guard lock(mutex_);
    if (status_.state == ExportStatus::State::Running) {
        error = "a time-lapse is being saved already";
        return false;
    }
    // Joining under the lock cannot deadlock: the worker leaves Running in its last locked step
    // and does not need the mutex again.
    if (thread_.joinable()) thread_.join();  // the last one has ended
    // Cleared before the thread starts, or an earlier Cancel would stop the new export at its
    // first file.
    cancel_ = false;
    status_ = ExportStatus{ExportStatus::State::Running, 0, job.output, {}};
    thread_ = std::thread([this, job = std::move(job)] {
        EncodeResult r = EncodeTimelapse(
            job,
            [this](float p) {
                std::lock_guard l(mutex_);
                status_.progress = p;
            },
            &cancel_);
        if (r.ok)
            engine::Log::Info("Time-lapse of " + std::to_string(r.frames) + " frames written to " +
                              job.output + " (" + r.codec + ")");
        else if (!r.cancelled)
            engine::Log::Error("The time-lapse could not be saved: " + r.message);
        std::lock_guard l(mutex_);
        status_.state = r.ok          ? ExportStatus::State::Done
                        : r.cancelled ? ExportStatus::State::Cancelled
                                      : ExportStatus::State::Failed;
        status_.message = r.message;
        status_.progress = r.ok ? 1.0f : status_.progress;
    });
    return true;
}

ExportStatus TimelapseExporter::Status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

void TimelapseExporter::Wait() {
    std::thread t;
    {
        std::lock_guard lock(mutex_);
        // Moved out so that the join happens without the lock, which the worker needs to report
        // progress and its end.
        t = std::move(thread_);
    }
    if (t.joinable()) t.join();
}

std::string VideosFolder(const std::string& fallback) {
    namespace fs = std::filesystem;
    int fds[2];
    if (pipe(fds) != 0) return fallback;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the pipe's write end.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char arg0[] = "xdg-user-dir", arg1[] = "VIDEOS";
    char* argv[] = {arg0, arg1, nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "xdg-user-dir", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy has to be closed before reading, or read would never see the end of the
    // output.
    close(fds[1]);
    std::string out;
    if (spawned == 0) {
        char buf[512];
        ssize_t n;
        while (out.size() < 4096 && (n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, n);
        int status = 0;
        waitpid(pid, &status, 0);
        // An answer from a program that failed or was killed is not used.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
    }
    close(fds[0]);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    std::error_code ec;
    const char* home = std::getenv("HOME");
    // xdg-user-dir answers the home folder itself when no videos folder is set up.
    if (out.empty() || out.front() != '/' || !fs::is_directory(out, ec) ||
        (home && fs::equivalent(out, home, ec)))
        return fallback;
    return out;
}

}  // namespace timelapse
