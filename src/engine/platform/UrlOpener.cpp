/*
 * Hands a web address to the system browser. Open refuses what IsWebUrl rejects, then calls the
 * launcher kept by SetLauncher or, when that is empty, forks a detached xdg-open.
 */
#include "engine/platform/UrlOpener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/Log.h"
#include "engine/platform/WebUrl.h"

namespace engine {
namespace {

// A function-local static is built on first use, so SetLauncher works even during static
// initialisation.
std::function<bool(const std::string&)>& Launcher() {
    static std::function<bool(const std::string&)> launcher;
    return launcher;
}

// xdg-open in a grandchild, so that it never becomes a zombie of ours and never blocks the frame.
bool LaunchSystemOpener(const std::string& url) {
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(argv[0], const_cast<char* const*>(argv));
            // _exit skips exit handlers and stdio buffers copied from the game.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal may interrupt the wait; retrying makes sure the child is reaped and status is
    // filled.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool UrlOpener::Open(const std::string& url) {
    if (!IsWebUrl(url)) {
        Log::Error("Not opening \"" + url + "\" in the browser: only http and https pages are opened");
        return false;
    }
    bool started = Launcher() ? Launcher()(url) : LaunchSystemOpener(url);
    if (!started) Log::Error("Could not start the browser for " + url);
    return started;
}

void UrlOpener::SetLauncher(std::function<bool(const std::string&)> launcher) {
    Launcher() = std::move(launcher);
}

}  // namespace engine
