/*
 * Keeps the window's size, position and fullscreen flag as the "window" object of a JSON settings
 * file, and fits a loaded state to the displays now attached. Loading starts from the caller's
 * defaults and overwrites them only with values that pass their type and range checks, collecting
 * the faults into one warning. Saving parses the old file first, replaces just the "window" object
 * and swaps the new text in by a rename. PlaceOnScreen touches no file: it is meant for a loaded
 * state, before a window is opened from it.
 */
#include "app/WindowState.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/GameOptions.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace fs = std::filesystem;
using engine::Log;

namespace {
// Far more than the game writes: anything larger is not its file.
constexpr std::uintmax_t kMaxFileSize = 64 * 1024;
// Positions beyond this are no screen's (and keep sums of position and size inside an int).
constexpr int kMaxCoordinate = 1 << 20;
// How much of the title bar must be on a display for the window to count as on screen.
constexpr int kGrip = 48;

// A missing key is no fault: it returns true and leaves `out` empty, so callers check both the
// result and the optional.
bool ReadInt(const engine::Json& obj, const char* key, int lo, int hi, std::optional<int>& out,
             std::vector<std::string>& faults) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    // Compared as 64-bit before narrowing, so 4294967297 is refused instead of wrapping to 1.
    if (!it->is_number_integer() || it->get<int64_t>() < lo || it->get<int64_t>() > hi) {
        faults.push_back(std::string("\"") + key + "\" is " + engine::DumpJson(*it).substr(0, 40));
        return false;
    }
    out = static_cast<int>(it->get<int64_t>());
    return true;
}
}  // namespace

std::string WindowSettingsFile(const std::string& dataDir) {
    return (fs::path(dataDir) / "settings.json").string();
}

WindowState LoadWindowState(const std::string& file, const WindowState& defaults, std::string* warning) {
    auto warn = [&](const std::string& line) {
        if (warning)
            *warning = line;
        else
            Log::Warning(line);
    };
    std::error_code ec;
    // symlink_status does not follow links: a dangling link counts as present and is reported
    // below, while a file that is simply absent gives the defaults silently.
    if (!fs::exists(fs::symlink_status(file, ec))) return defaults;
    auto damaged = [&](const std::string& why) {
        warn("The window settings in " + file + " are damaged (" + why +
             "); the window opens as it does the first time");
        return defaults;
    };
    if (!fs::is_regular_file(file, ec)) return damaged("not a file");
    const std::uintmax_t size = fs::file_size(file, ec);
    // Checked before reading, so an oversized file is never pulled into memory.
    if (ec || size > kMaxFileSize) return damaged("larger than the game ever writes");
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::Json doc;
    std::string error;
    if (!engine::ParseJson(text, doc, error)) return damaged(error);
    if (!doc.is_object()) return damaged("not an object");
    auto w = doc.find("window");
    if (w == doc.end()) return defaults;
    if (!w->is_object()) return damaged("\"window\" is not an object");

    std::vector<std::string> faults;
    WindowState s = defaults;
    std::optional<int> width, height, x, y;
    // A plain & runs both reads, so two bad values are both named in the warning. Width 800 beside
    // a height of "tall" keeps both defaults, as half a pair is not used.
    const bool sized = ReadInt(*w, "width", 1, GameOptions::kMaxWindowSide, width, faults) &
                       ReadInt(*w, "height", 1, GameOptions::kMaxWindowSide, height, faults);
    if (sized && width && height) {
        s.width = *width;
        s.height = *height;
    }
    const bool placed = ReadInt(*w, "x", -kMaxCoordinate, kMaxCoordinate, x, faults) &
                        ReadInt(*w, "y", -kMaxCoordinate, kMaxCoordinate, y, faults);
    if (placed && x && y) {
        s.x = x;
        s.y = y;
    }
    if (auto f = w->find("fullscreen"); f != w->end()) {
        if (f->is_boolean())
            s.fullscreen = f->get<bool>();
        else
            faults.push_back("\"fullscreen\" is " + engine::DumpJson(*f).substr(0, 40));
    }
    if (!faults.empty()) {
        std::string why;
        for (const std::string& f : faults) why += (why.empty() ? "" : ", ") + f;
        warn("The window settings in " + file + " are damaged (" + why + "); those take their defaults");
    }
    return s;
}

bool SaveWindowState(const std::string& file, const WindowState& state) {
    engine::Json doc = engine::Json::object();
    // Keep what else the file holds, when it is the game's own.
    std::error_code ec;
    // A file that is too large or does not parse is not merged; the new document replaces it
    // whole.
    if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) <= kMaxFileSize) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::Json old;
        std::string error;
        if (engine::ParseJson(text, old, error) && old.is_object()) doc = std::move(old);
    }
    engine::Json w = {{"width", state.width}, {"height", state.height}, {"fullscreen", state.fullscreen}};
    // The object is built anew, so without a position no old x and y survive in it.
    if (state.x && state.y) {
        w["x"] = *state.x;
        w["y"] = *state.y;
    }
    doc["window"] = std::move(w);
    const std::string tmp = file + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << engine::DumpJson(doc, 1) << "\n";
        // Pushes buffered text out now, so a full disk shows in the stream's state before the
        // rename replaces the good file.
        out.flush();
        if (!out) {
            fs::remove(tmp, ec);
            Log::Warning("Cannot write the window settings to " + file);
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        fs::remove(tmp, ec);
        Log::Warning("Cannot write the window settings to " + file + ": " + ec.message());
        return false;
    }
    return true;
}

WindowState PlaceOnScreen(WindowState s, const std::vector<ScreenRect>& displays) {
    if (displays.empty()) return s;
    // Needs s.x and s.y set, as it dereferences them. Sums are 64-bit so that large coordinates
    // cannot overflow.
    auto grips = [&](const ScreenRect& d) {
        // The top strip of the window, where its title bar is, overlaps the display by a grip's width.
        const int64_t left = std::max<int64_t>(*s.x, d.x),
                      right = std::min<int64_t>(int64_t{*s.x} + s.width, int64_t{d.x} + d.width);
        const int64_t top = std::max<int64_t>(*s.y, d.y),
                      bottom = std::min<int64_t>(int64_t{*s.y} + kGrip, int64_t{d.y} + d.height);
        // On a display spanning 0 to 1920, a window at x 1900 shows 20 pixels, less than 48, and
        // is off screen. A window narrower than the grip must show its whole width.
        return right - left >= std::min(kGrip, s.width) && bottom > top;
    };
    const ScreenRect* home = &displays[0];
    bool onScreen = false;
    if (s.x && s.y) {
        for (const ScreenRect& d : displays) {
            if (grips(d)) {
                home = &d;
                onScreen = true;
                break;
            }
        }
    }
    if (home->width > 0 && home->height > 0) {
        s.width = std::min(s.width, home->width);
        s.height = std::min(s.height, home->height);
    }
    // Centres with the size already shrunk above: width 540 on a 1920 display at 0 gives x 690. A
    // state without a position keeps none.
    if (s.x && s.y && !onScreen) {
        s.x = home->x + (home->width - s.width) / 2;
        s.y = home->y + (home->height - s.height) / 2;
    }
    return s;
}
