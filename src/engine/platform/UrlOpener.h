#pragma once
// UrlOpener: opens a web page in the system browser. The address goes to the desktop's opener as one
// argument of a new process (no shell sees it), and only http(s) addresses are opened at all.

#include <functional>
#include <string>

namespace engine {

class UrlOpener {
public:
    // False (and an error line) for an address that is not http(s) or when no opener could be started.
    static bool Open(const std::string& url);

    // Replaces what starts the browser (tests); an empty function restores the system's opener.
    static void SetLauncher(std::function<bool(const std::string&)> launcher);
};

}  // namespace engine
