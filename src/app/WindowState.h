#pragma once
// WindowState: the window's size, position and fullscreen state, kept between runs in a small settings
// file beside the save (not in the save store: a damaged settings file never touches progress).

#include <optional>
#include <string>
#include <vector>

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct WindowState {
    int width = 540;
    int height = 960;
    std::optional<int> x, y;  // none: centred
    bool fullscreen = false;
    bool operator==(const WindowState&) const = default;
};

// The settings file in a data folder.
std::string WindowSettingsFile(const std::string& dataDir);

// The state kept in `file`, else `defaults`. A file that is not what the game wrote (not JSON, too large,
// wrong types, sizes out of range) gives the defaults for what it spoils, with one log line (put into
// `warning` instead when given, for a caller whose log file is not open yet).
WindowState LoadWindowState(const std::string& file, const WindowState& defaults,
                            std::string* warning = nullptr);

// Writes the state into `file` (through a temporary file, so that a crash leaves the old one), keeping
// whatever else the file holds. False with a log line when it cannot be written.
bool SaveWindowState(const std::string& file, const WindowState& state);

// The state moved onto the screens: a window whose title bar is on no display comes back centred on the
// first one, and a window larger than the display it lands on is shrunk to fit. No displays: unchanged.
WindowState PlaceOnScreen(WindowState state, const std::vector<ScreenRect>& displays);
