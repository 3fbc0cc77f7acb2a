/*
 * Turns the argument list into GameOptions, or into a one-line error. ParseGameOptions walks the
 * arguments once, checking each value with the small parsers above it as it is read. Rules that
 * involve two options wait until the loop is over, so the order of the flags does not matter.
 * Options are filled in along the way, so after a failure the struct may be partly changed.
 */
#include "app/GameOptions.h"

#include "framework/lang/LanguageMgr.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace {

// The whole text must be a number: "12x" leaves `end` on the x and is refused, and so is the empty
// string, which strtoll would read as 0. `out` is written on success alone.
bool ParseInt(const std::string& s, int64_t& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool ParseUInt(const std::string& s, uint64_t& out) {
    // strtoull accepts a minus sign and wraps, turning "-1" into 18446744073709551615, so a minus
    // in first place is refused beforehand.
    if (s.empty() || s[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    // strtod reads "inf" and "nan" without an error, hence the finite check; "1e400" is caught by
    // errno. Exponents are welcome, so "1e3" is 1000.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// "WxH" with both sides whole numbers from 1 to the limit.
bool ParseSize(const std::string& s, int& w, int& h) {
    // Splits at the first x: "540x960" gives 540 and 960. In "540x960x2" the second part is
    // "960x2", which ParseInt refuses, as it does the empty side of "x960".
    size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    int64_t a, b;
    if (!ParseInt(s.substr(0, x), a) || !ParseInt(s.substr(x + 1), b)) return false;
    if (a < 1 || b < 1 || a > GameOptions::kMaxWindowSide || b > GameOptions::kMaxWindowSide) return false;
    // Both sides have passed by now, so a bad size leaves the caller's width and height as they
    // were. The limit also makes the casts lossless.
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

// The adjacent literals join into one static string, so the caller frees nothing. The text is not
// derived from ParseGameOptions, so a changed flag must be edited in both.
const char* GameUsage() {
    return "usage: starwright [--headless] [--frames N | --seconds S] [--fixed-dt DT] [--seed N]\n"
           "                  [--data-dir DIR] [--assets DIR] [--log-level debug|info|warning|error|off]\n"
           "                  [--lang CODE] [--window WxH] [--fps N] [--screenshot FILE --at-frame N]\n"
           "                  [--world N] [--export-save FILE | --import-save FILE] [--cheats]\n"
           "                  [--ads instant|simulate|off] [--autoplay [--report FILE]]\n";
}

// A repeated option overwrites the earlier one: "--fps 30 --fps 60" leaves 60.
bool ParseGameOptions(const std::vector<std::string>& args, GameOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves `i` past it, so the loop does not read it as an
        // option. A leading dash is no obstacle, which lets "--frames -1" reach the range check
        // and its clearer message.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--cheats") {
            o.cheats = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after the help flag, so a bad option later on still returns false.
            o.help = true;
        } else if (a == "--frames") {
            int64_t n;
            if (!value(v)) return false;
            // ParseInt comes first in the condition because `n` has no value until it succeeds.
            // Zero frames is a valid budget.
            if (!ParseInt(v, n) || n < 0 || n > GameOptions::kMaxFrames) {
                error = "--frames wants a whole number of frames from 0 to " +
                        std::to_string(GameOptions::kMaxFrames) + ", not \"" + v + "\"";
                return false;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            double s;
            if (!value(v)) return false;
            if (!ParseDouble(v, s) || s < 0 || s > GameOptions::kMaxSeconds) {
                error = "--seconds wants a number of seconds from 0 to 1e7, not \"" + v + "\"";
                return false;
            }
            o.seconds = s;
        } else if (a == "--fixed-dt") {
            double dt;
            if (!value(v)) return false;
            // Checked as the frame clock will use it: a float.
            float step = ParseDouble(v, dt) ? static_cast<float>(dt) : 0.0f;
            // Text that is no number became 0, which lies below the minimum, so one test and one
            // message cover both cases. Comparing after the cast lets 0.333333344 through, since
            // it rounds to the same float as 1/3, while 0.34 is refused.
            if (!(step >= GameOptions::kMinFixedDt && step <= GameOptions::kMaxFixedDt)) {
                error = "--fixed-dt wants seconds per frame from 0.0001 to 0.3333, not \"" + v + "\"";
                return false;
            }
            o.fixedDt = step;
        } else if (a == "--seed") {
            uint64_t n;
            if (!value(v)) return false;
            if (!ParseUInt(v, n)) {
                error = "--seed wants a whole number, 0 or more, not \"" + v + "\"";
                return false;
            }
            o.seed = n;
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            // Empty is refused because an empty dataDir means "not given", and Boot would quietly
            // pick the default folder. The other path options follow the same rule.
            if (v.empty()) {
                error = "--data-dir wants a folder";
                return false;
            }
            o.dataDir = v;
        } else if (a == "--assets") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--assets wants a folder";
                return false;
            }
            o.assetsDir = v;
        } else if (a == "--log-level") {
            if (!value(v)) return false;
            if (!engine::ParseLogLevel(v, o.logLevel)) {
                error = "--log-level wants debug, info, warning, error or off, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--lang") {
            if (!value(v)) return false;
            // The code is just checked here; the text itself is stored, and Boot passes it on to
            // the layers.
            if (!LanguageMgr::ParseLanguageCode(v)) {
                error = "--lang wants a language code such as en, zh-CN, ja or de, not \"" + v + "\"";
                return false;
            }
            o.lang = v;
        } else if (a == "--window") {
            if (!value(v)) return false;
            if (!ParseSize(v, o.windowWidth, o.windowHeight)) {
                error = "--window wants a size like 540x960 (1 to " +
                        std::to_string(GameOptions::kMaxWindowSide) + " pixels a side), not \"" + v + "\"";
                return false;
            }
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--screenshot wants a file name";
                return false;
            }
            o.screenshot = v;
        } else if (a == "--at-frame") {
            int64_t n;
            if (!value(v)) return false;
            if (!ParseInt(v, n) || n < 1) {
                error = "--at-frame wants a frame number, 1 or more, not \"" + v + "\"";
                return false;
            }
            o.atFrame = n;
        } else if (a == "--world") {
            int64_t n;
            if (!value(v)) return false;
            if (!ParseInt(v, n) || n < 1 || n > GameOptions::kMaxWorld) {
                error = "--world wants a world number from 1 to " + std::to_string(GameOptions::kMaxWorld) +
                        ", not \"" + v + "\"";
                return false;
            }
            // The limit of 100000 checked above keeps the narrowing from int64_t lossless.
            o.world = static_cast<int>(n);
        } else if (a == "--export-save" || a == "--import-save") {
            // The two flags share their checks, and `a` puts the right name in the message.
            if (!value(v)) return false;
            if (v.empty()) {
                error = a + " wants a file name";
                return false;
            }
            (a == "--export-save" ? o.exportSave : o.importSave) = v;
        } else if (a == "--report") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--report wants a file name";
                return false;
            }
            o.report = v;
        } else if (a == "--ads") {
            if (!value(v)) return false;
            // The match is exact, so "Instant" is refused. A new mode has to be added here as well
            // as in SetAdsVideoMode.
            if (v != "instant" && v != "simulate" && v != "off") {
                error = "--ads wants instant, simulate or off, not \"" + v + "\"";
                return false;
            }
            o.ads = v;
        } else if (a == "--fps") {
            int64_t n;
            if (!value(v)) return false;
            if (!ParseInt(v, n) || n < 1 || n > GameOptions::kMaxFps) {
                error = "--fps wants frames a second from 1 to " + std::to_string(GameOptions::kMaxFps) +
                        ", not \"" + v + "\"";
                return false;
            }
            o.fps = static_cast<int>(n);
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    if (o.frames && o.seconds) {
        error = "--frames and --seconds cannot be used together";
        return false;
    }
    // This holds one way: --screenshot without --at-frame passes and leaves atFrame unset.
    if (o.atFrame && o.screenshot.empty()) {
        error = "--at-frame needs --screenshot FILE";
        return false;
    }
    if (!o.exportSave.empty() && !o.importSave.empty()) {
        error = "--export-save and --import-save cannot be used together";
        return false;
    }
    if (!o.report.empty()) {
        if (!o.autoplay) {
            error = "--report needs --autoplay";
            return false;
        }
        // Checked now rather than after an hour of play.
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path file(o.report);
        // A bare name such as "run.json" has no parent, so the working directory is tested;
        // "out/run.json" tests "out".
        const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
        if (fs::is_directory(file, ec)) {
            error = "--report wants a file, and \"" + o.report + "\" is a folder";
            return false;
        }
        // The folder must exist already, as nothing creates it here. The file system calls take
        // `ec`, so a bad path becomes this message instead of an exception.
        if (!fs::is_directory(dir, ec) || access(dir.c_str(), W_OK) != 0) {
            error = "--report cannot write \"" + o.report + "\": no folder \"" + dir.string() +
                    "\" that can be written to";
            return false;
        }
    }
    if (!o.screenshot.empty() && o.headless) {
        error = "--screenshot draws a real frame and cannot be used with --headless";
        return false;
    }
    return true;
}
