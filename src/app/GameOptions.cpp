/*
 * Turns the command line into a GameOptions, or into one line of text saying what is wrong with
 * it. A single table of flags feeds the CLI11 parser, the --help text and the list of flag names.
 * ParseGameOptions has CLI11 split the arguments into plain text, then refuses unknown and
 * repeated flags, then checks each flag's own value, and last checks the combinations, which read
 * the fields filled just before. The first fault found ends the parse. Folders are looked at on
 * disk, but nothing is created there.
 */
#include "app/GameOptions.h"

#include "engine/platform/WebUrl.h"
#include "framework/lang/AccessMgr.h"
#include "framework/lang/LanguageMgr.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <system_error>

#include <unistd.h>

#ifndef SW_VERSION
// Stands in when the build defines no version. It has to be a string literal, because it is pasted
// between neighbouring literals below: "0" makes GameVersion return "starwright 0" and a newline.
#define SW_VERSION "0"
#endif

namespace {

// Numbers are plain decimal: no sign but '-', no blanks, no hex, nothing after the digits.
bool ParseInt(const std::string& s, int64_t& out) {
    // std::from_chars stops at the first character that doesn't fit, so "12a" stores 12 and still
    // fails the test of ptr against end. Callers may therefore use `out` only after a true result.
    // A number too large for 64 bits fails through `ec`.
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return !s.empty() && ec == std::errc() && ptr == end;
}

// The unsigned overload of from_chars takes no minus sign, so "-1" is refused here instead of
// wrapping round to a huge number.
bool ParseUInt(const std::string& s, uint64_t& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return !s.empty() && ec == std::errc() && ptr == end;
}

bool ParseDouble(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    // The general format takes both "0.5" and "1e7". It also takes "inf" and "nan", which is why
    // isfinite has to follow: a NaN would slip past range tests written as `s < 0 || s > max`.
    auto [ptr, ec] = std::from_chars(s.data(), end, out, std::chars_format::general);
    return !s.empty() && ec == std::errc() && ptr == end && std::isfinite(out);
}

// "WxH" with both sides whole numbers from 1 to the limit.
bool ParseSize(const std::string& s, int& w, int& h) {
    // Splits at the first x: "540x960" gives "540" and "960", while "540x960x2" leaves "960x2",
    // which ParseInt refuses. "x960" fails on its empty left side.
    size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    int64_t a, b;
    if (!ParseInt(s.substr(0, x), a) || !ParseInt(s.substr(x + 1), b)) return false;
    // The range is tested on the 64-bit values, before the casts to int, so a huge number cannot
    // be cut down into one that looks valid. `w` and `h` stay as they were on any failure.
    if (a < 1 || b < 1 || a > GameOptions::kMaxWindowSide || b > GameOptions::kMaxWindowSide) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// A folder that exists and can be written to, or that can be made inside one.
bool WritableFolder(const std::filesystem::path& dir, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p = dir;
    // Climbs to the nearest ancestor that exists: for "/tmp/a/b" with only /tmp present it tries
    // /tmp/a, then stops at /tmp. symlink_status doesn't follow links, so a link to nowhere counts
    // as existing; the climb stops there and the folder test below refuses it.
    while (!p.empty() && !fs::exists(fs::symlink_status(p, ec))) {
        // A relative path such as "saves/one" runs out of parents at "saves", and is then judged
        // by the current folder.
        if (!p.has_parent_path() || p.parent_path() == p) {
            p = ".";
            break;
        }
        p = p.parent_path();
    }
    if (p.empty()) p = ".";
    // The error_code overload reports a failed lookup as false instead of throwing.
    if (!fs::is_directory(p, ec)) {
        why = p == dir ? "it is not a folder" : "\"" + p.string() + "\" is not a folder";
        return false;
    }
    // Making an entry in a folder takes the right to search it as well as to write to it, hence
    // both bits.
    if (access(p.c_str(), W_OK | X_OK) != 0) {
        why = "\"" + p.string() + "\" cannot be written to";
        return false;
    }
    return true;
}

// One row of the table behind the parser, --help and GameFlagNames. `name` is also the key
// ParseGameOptions looks the option up by. Ranges and defaults in `help` are written out by hand,
// so a changed limit in GameOptions or AccessMgr has to be changed in the text too.
struct Flag {
    const char* name;
    const char* value;  // the value's placeholder; null for a switch
    const char* group;
    const char* help;  // what it does, its range and its default
};

// Every flag in the order --help lists it.
const Flag kFlags[] = {
    {"--lang", "CODE", "Play",
     "the language to play in: en, zh-CN, zh-TW, ja, ko, de, fr, es, ru, ...\n"
     "(default: the one chosen last, else the system's, else Simplified Chinese)"},
    {"--window", "WxH", "Play",
     "the window's size, 1 to 16384 pixels a side\n(default: the size it had when the game closed, first "
     "540x960)"},
    {"--fps", "N", "Play", "windowed frames a second, 1 to 1000 (default: the display's refresh rate)"},
    {"--ui-scale", "PERCENT", "Play",
     "this run's interface scale in percent, 80 to 150, not kept\n"
     "(default: the one set in the settings window, first 100)"},
    {"--assets", "DIR", "Play", "read the game's assets from DIR (default: the installed ones)"},
    {"--log-level", "LEVEL", "Play", "debug, info, warning, error or off (default: info)"},
    {"--help", nullptr, "Play", "print this help and exit"},
    {"--version", nullptr, "Play", "print the game's version and exit"},
    {"--headless", nullptr, "Testing",
     "run without a window or sound; needs --frames or --seconds (default: off)"},
    {"--frames", "N", "Testing", "run N frames, 0 to 1000000000, then quit (default: until closed)"},
    {"--seconds", "S", "Testing", "run S seconds of game time, 0 to 1e7, then quit (default: until closed)"},
    {"--fixed-dt", "DT", "Testing",
     "seconds per frame, 0.0001 to 0.3333; a run stays under 1000000000 frames\n"
     "(default: 1/60 headless, the wall clock in a window)"},
    {"--seed", "N", "Testing", "seed every random choice, 0 to 18446744073709551615 (default: random)"},
    {"--screenshot", "FILE", "Testing",
     "write frame --at-frame as a PNG, then exit; windowed only (default: none)"},
    {"--at-frame", "N", "Testing", "the frame --screenshot writes, 1 to 1000000000 (default: 1)"},
    {"--world", "N", "Testing",
     "a fresh game on world N, 1 to 100000, in a throwaway data folder\n"
     "unless --data-dir is given (default: the saved game)"},
    {"--cheats", nullptr, "Testing", "five taps on the world emblem open the developer panel (default: off)"},
    {"--autoplay", nullptr, "Testing", "a bot plays through the screen's taps (default: off)"},
    {"--report", "FILE", "Testing",
     "with --autoplay: write the bot's balance report as JSON (default: none)"},
    {"--timelapse", "FILE", "Testing",
     "with --autoplay, windowed: write each completed world's time-lapse as\n"
     "FILE-1.mp4, FILE-2.mp4, ... (default: none)"},
    {"--frame-log", "FILE", "Testing",
     "windowed: write each frame's work, swap and interval in milliseconds to FILE\n"
     "and log their median, 99th percentile and worst at the end (default: none)"},
    {"--data-dir", "DIR", "Saves",
     "keep the save and the log in DIR, a folder that can be written to\n"
     "(default: $XDG_DATA_HOME/starwright, else ~/.local/share/starwright)"},
    {"--export-save", "FILE", "Saves", "write the save as JSON, then exit; not with --world (default: none)"},
    {"--import-save", "FILE", "Saves",
     "replace the save from such a file, then exit; not with --world\n(default: none)"},
    {"--ads", "MODE", "Ads",
     "how rewarded videos are served: instant (granted at once), simulate (a\n"
     "stand-in video with Close and Fail) or off (none offered) (default: instant)"},
    {"--config-url", "URL", "Ads",
     "fetch the ad configuration from URL, http or https only (default: the build's\n"
     "address; none set means the built-in configuration)"},
};

class HelpFormatter : public CLI::Formatter {
public:
    // Replaces the usage line CLI11 would generate, so that --help opens with the same text
    // GameUsage returns.
    std::string make_usage(const CLI::App*, std::string) const override { return GameUsage(); }
    std::string make_description(const CLI::App*) const override {
        return "Starwright " SW_VERSION ": build a space station world after world.\n";
    }
};

// The parser: every flag takes each of its values as text, checked below with the game's own messages.
struct Parser {
    CLI::App app{"Starwright"};
    // Maps the long name from kFlags to its option. The pointers belong to `app`, so they are
    // valid only as long as this Parser lives.
    std::map<std::string, CLI::Option*> options;

    Parser() {
        // Called without a name, this removes CLI11's built-in help flag. --help then becomes an
        // ordinary switch from the table, recorded in GameOptions::help instead of interrupting
        // the parse by an exception.
        app.set_help_flag();
        // Lets unknown arguments through to remaining(), where ParseGameOptions words the message
        // itself.
        app.allow_extras(true);
        app.formatter(std::make_shared<HelpFormatter>());
        app.get_formatter()->column_width(22);
        // Has to come before the loop, since options copy these defaults when they are added.
        // TakeAll keeps each repeated value, so that a repeat can be counted and refused later.
        app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        for (const Flag& f : kFlags) {
            CLI::Option* o = nullptr;
            // A row with a placeholder becomes an option that takes exactly one value; a row
            // without one becomes a switch.
            if (f.value) {
                o = app.add_option(f.name)->type_name(f.value)->expected(1)->allow_extra_args(false);
            } else {
                // -h is added here alone, so the table and the `options` key know just "--help".
                // disable_flag_override makes "--headless=1" an error, reported as "--headless
                // takes no value".
                o = app.add_flag(std::string(f.name) == "--help" ? "-h,--help" : f.name)
                        ->disable_flag_override();
            }
            o->description(f.help)->group(f.group);
            options[f.name] = o;
        }
    }
};

}  // namespace

// Written by hand, unlike the help below it, so a new flag must be added here as well as to
// kFlags. The text is a literal, and the caller must not free it.
const char* GameUsage() {
    return "usage: starwright [--headless] [--frames N | --seconds S] [--fixed-dt DT] [--seed N]\n"
           "                  [--data-dir DIR] [--assets DIR] [--log-level debug|info|warning|error|off]\n"
           "                  [--lang CODE] [--window WxH] [--fps N] [--ui-scale PERCENT]\n"
           "                  [--screenshot FILE --at-frame N] [--world N] [--cheats]\n"
           "                  [--export-save FILE | --import-save FILE]\n"
           "                  [--ads instant|simulate|off] [--config-url URL] [--frame-log FILE]\n"
           "                  [--autoplay [--report FILE] [--timelapse FILE]] [--help] [--version]\n";
}

std::string GameHelp() {
    // The parser is built just for its help text and needs no arguments; help() returns a string
    // of its own that outlives it.
    std::string text = Parser().app.help();
    // One blank line between groups.
    for (size_t at; (at = text.find("\n\n\n")) != std::string::npos;) text.erase(at, 1);
    return text;
}

std::string GameVersion() { return "starwright " SW_VERSION "\n"; }

// Reads the table directly, without building a parser. The short form -h isn't listed.
std::vector<std::string> GameFlagNames() {
    std::vector<std::string> names;
    for (const Flag& f : kFlags) names.emplace_back(f.name);
    return names;
}

// `args` must not hold the program's name, which would be refused as an unknown option. Value
// flags that are absent leave their fields in `o` alone, so the defaults come from the struct.
// After a false result `o` may be partly filled and shouldn't be used.
bool ParseGameOptions(const std::vector<std::string>& args, GameOptions& o, std::string& error) {
    Parser parser;
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
        parser.app.parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        // "--frames: 1 required N missing": the flag ended the line; "headless was given a disallowed flag
        // override": a switch written --headless=1.
        std::string what = e.what();
        // "--frames: 1 required N missing" is cut at the colon to "--frames needs a value". The
        // override message names the switch without dashes, so they are put back. This handler
        // must stand before the one for ParseError, the base class, which would otherwise catch
        // these too.
        size_t colon = what.find(':');
        if (what.find("flag override") != std::string::npos)
            error = "--" + what.substr(0, what.find(' ')) + " takes no value";
        else
            error = colon == std::string::npos ? what : what.substr(0, colon) + " needs a value";
        return false;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        // Keeps the promise of a one-line message when the library's text spans several.
        for (char& c : error)
            if (c == '\n') c = ' ';
        return false;
    }
    // No positional arguments are defined, so a stray word such as "foo" ends up here along with
    // misspelt flags. Only the first is named.
    if (!parser.app.remaining().empty()) {
        error = "unknown option \"" + parser.app.remaining().front() + "\"";
        return false;
    }
    // Even a repeat with the same value is refused. After this loop each option holds one value at
    // most, which is why `given` can read just the front one.
    for (const Flag& f : kFlags) {
        if (parser.options[f.name]->count() > 1) {
            error = std::string(f.name) + " given more than once";
            return false;
        }
    }
    // Returns whether the flag was present, and leaves `v` alone if it wasn't. An empty value
    // still counts as given. `name` must be in kFlags: operator[] on the map would add a null
    // pointer for another name, and the next line would dereference it.
    auto given = [&](const char* name, std::string& v) {
        CLI::Option* opt = parser.options[name];
        if (opt->count() == 0) return false;
        v = opt->results().empty() ? std::string() : opt->results().front();
        return true;
    };
    auto flag = [&](const char* name) { return parser.options[name]->count() > 0; };

    std::string v;
    o.headless = flag("--headless");
    o.cheats = flag("--cheats");
    o.autoplay = flag("--autoplay");
    // --help and --version don't cut the parse short: a bad value elsewhere on the line still
    // makes it fail.
    o.help = flag("--help");
    o.version = flag("--version");
    if (given("--frames", v)) {
        int64_t n;
        if (!ParseInt(v, n) || n < 0 || n > GameOptions::kMaxFrames) {
            error = "--frames wants a whole number of frames from 0 to " +
                    std::to_string(GameOptions::kMaxFrames) + ", not \"" + v + "\"";
            return false;
        }
        o.frames = n;
    }
    if (given("--seconds", v)) {
        double s;
        if (!ParseDouble(v, s) || s < 0 || s > GameOptions::kMaxSeconds) {
            error = "--seconds wants a number of seconds from 0 to 1e7, not \"" + v + "\"";
            return false;
        }
        o.seconds = s;
    }
    if (given("--fixed-dt", v)) {
        double dt;
        // Checked as the frame clock will use it: a float.
        float step = ParseDouble(v, dt) ? static_cast<float>(dt) : 0.0f;
        // Text that isn't a number became 0 above, which lies below the minimum, so it is refused
        // by the same test as a step out of range.
        if (!(step >= GameOptions::kMinFixedDt && step <= GameOptions::kMaxFixedDt)) {
            error = "--fixed-dt wants seconds per frame from 0.0001 to 0.3333, not \"" + v + "\"";
            return false;
        }
        o.fixedDt = step;
    }
    if (given("--seed", v)) {
        uint64_t n;
        // No range test is needed: the whole unsigned 64-bit range is allowed, and one past it,
        // 18446744073709551616, already fails in ParseUInt.
        if (!ParseUInt(v, n)) {
            error = "--seed wants a whole number, 0 or more, not \"" + v + "\"";
            return false;
        }
        o.seed = n;
    }
    if (given("--data-dir", v)) {
        std::string why;
        // Must come before WritableFolder, which would judge an empty path by the current folder
        // and could accept it, while an empty dataDir means the default folder.
        if (v.empty()) {
            error = "--data-dir wants a folder";
            return false;
        }
        if (!WritableFolder(v, why)) {
            error = "--data-dir wants a folder that can be written to, and for \"" + v + "\" " + why;
            return false;
        }
        o.dataDir = v;
    }
    if (given("--assets", v)) {
        if (v.empty()) {
            error = "--assets wants a folder";
            return false;
        }
        o.assetsDir = v;
    }
    if (given("--log-level", v) && !engine::ParseLogLevel(v, o.logLevel)) {
        error = "--log-level wants debug, info, warning, error or off, not \"" + v + "\"";
        return false;
    }
    if (given("--lang", v)) {
        if (!LanguageMgr::ParseLanguageCode(v)) {
            error = "--lang wants a language code such as en, zh-CN, ja or de, not \"" + v + "\"";
            return false;
        }
        o.lang = v;
    }
    // Recorded apart from the size, so that an explicit "--window 540x960" can be told from the
    // same numbers left as defaults.
    o.windowGiven = given("--window", v);
    if (o.windowGiven && !ParseSize(v, o.windowWidth, o.windowHeight)) {
        error = "--window wants a size like 540x960 (1 to " + std::to_string(GameOptions::kMaxWindowSide) +
                " pixels a side), not \"" + v + "\"";
        return false;
    }
    if (given("--screenshot", v)) {
        // The checks further down take an empty name to mean the flag wasn't given, so an empty
        // value must not get through. The same holds for the other file flags.
        if (v.empty()) {
            error = "--screenshot wants a file name";
            return false;
        }
        o.screenshot = v;
    }
    if (given("--at-frame", v)) {
        int64_t n;
        if (!ParseInt(v, n) || n < 1 || n > GameOptions::kMaxFrames) {
            error = "--at-frame wants a frame number from 1 to " + std::to_string(GameOptions::kMaxFrames) +
                    ", not \"" + v + "\"";
            return false;
        }
        o.atFrame = n;
    }
    if (given("--world", v)) {
        int64_t n;
        if (!ParseInt(v, n) || n < 1 || n > GameOptions::kMaxWorld) {
            error = "--world wants a world number from 1 to " + std::to_string(GameOptions::kMaxWorld) +
                    ", not \"" + v + "\"";
            return false;
        }
        o.world = static_cast<int>(n);
    }
    for (const char* name : {"--export-save", "--import-save"}) {
        if (!given(name, v)) continue;
        if (v.empty()) {
            error = std::string(name) + " wants a file name";
            return false;
        }
        (std::string(name) == "--export-save" ? o.exportSave : o.importSave) = v;
    }
    if (given("--report", v)) {
        if (v.empty()) {
            error = "--report wants a file name";
            return false;
        }
        o.report = v;
    }
    if (given("--frame-log", v)) {
        if (v.empty()) {
            error = "--frame-log wants a file name";
            return false;
        }
        o.frameLog = v;
    }
    if (given("--timelapse", v)) {
        if (v.empty()) {
            error = "--timelapse wants a file name";
            return false;
        }
        o.timelapse = v;
    }
    if (given("--ads", v)) {
        // The match is exact, so "Instant" is refused. A new mode has to be added here, in the
        // message and in the help.
        if (v != "instant" && v != "simulate" && v != "off") {
            error = "--ads wants instant, simulate or off, not \"" + v + "\"";
            return false;
        }
        o.ads = v;
    }
    if (given("--config-url", v)) {
        if (!engine::IsWebUrl(v)) {
            error = "--config-url wants an http or https address, not \"" + v + "\"";
            return false;
        }
        o.configUrl = v;
    }
    if (given("--fps", v)) {
        int64_t n;
        if (!ParseInt(v, n) || n < 1 || n > GameOptions::kMaxFps) {
            error = "--fps wants frames a second from 1 to " + std::to_string(GameOptions::kMaxFps) +
                    ", not \"" + v + "\"";
            return false;
        }
        o.fps = static_cast<int>(n);
    }

    if (given("--ui-scale", v)) {
        int64_t n;
        if (!ParseInt(v, n) || n < AccessMgr::kMinScale || n > AccessMgr::kMaxScale) {
            error = "--ui-scale wants a percentage from " + std::to_string(AccessMgr::kMinScale) + " to " +
                    std::to_string(AccessMgr::kMaxScale) + ", not \"" + v + "\"";
            return false;
        }
        o.uiScale = static_cast<int>(n);
    }

    // From here on flags are checked against each other, once all are read, so their order on the
    // line doesn't matter. The optionals are tested for presence, not value: "--frames 0 --seconds
    // 0" is refused as well.
    if (o.frames && o.seconds) {
        error = "--frames and --seconds cannot be used together";
        return false;
    }
    // A run of seconds is a run of frames too, bounded like --frames.
    if (o.seconds) {
        // Without --fixed-dt, a headless or screenshot run is counted at 1/60 s a frame. A plain
        // windowed run follows the clock, so dt is 0 and the check is skipped. At 1/60, 1e7
        // seconds make 600000000 frames and pass; at 0.001 they make about 10000000000 and are
        // refused.
        const bool fixedSteps = o.headless || !o.screenshot.empty();
        const float dt = o.fixedDt ? *o.fixedDt : (fixedSteps ? GameOptions::kDefaultFixedDt : 0.0f);
        if (dt > 0 && *o.seconds / dt > static_cast<double>(GameOptions::kMaxFrames)) {
            error = "--seconds " + std::to_string(static_cast<int64_t>(*o.seconds)) + " at " +
                    std::to_string(dt) + " s a frame would run more than " +
                    std::to_string(GameOptions::kMaxFrames) + " frames";
            return false;
        }
    }
    if (o.atFrame && o.screenshot.empty()) {
        error = "--at-frame needs --screenshot FILE";
        return false;
    }
    if (!o.exportSave.empty() && !o.importSave.empty()) {
        error = "--export-save and --import-save cannot be used together";
        return false;
    }
    // --world plays in a throwaway folder: an import or export there would touch the player's own save.
    if (o.world && (!o.exportSave.empty() || !o.importSave.empty())) {
        // Both flags together were refused just above, so exactly one is set here and an empty
        // exportSave means it was the import.
        error = std::string(o.exportSave.empty() ? "--import-save" : "--export-save") +
                " cannot be used with --world";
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
        // A bare "out.json" has no parent and is judged by the current folder. Unlike --data-dir,
        // the folder must exist already.
        const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
        if (fs::is_directory(file, ec)) {
            error = "--report wants a file, and \"" + o.report + "\" is a folder";
            return false;
        }
        if (!fs::is_directory(dir, ec) || access(dir.c_str(), W_OK) != 0) {
            error = "--report cannot write \"" + o.report + "\": no folder \"" + dir.string() +
                    "\" that can be written to";
            return false;
        }
    }
    if (!o.timelapse.empty()) {
        if (!o.autoplay) {
            error = "--timelapse needs --autoplay";
            return false;
        }
        // The frames are drawn by the GL renderer, which needs a window (under Xvfb where there is no
        // display); the engine makes no off-screen context of its own.
        if (o.headless) {
            error =
                "--timelapse draws real frames and cannot be used with --headless; run it windowed "
                "(under Xvfb where there is no display)";
            return false;
        }
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path file(o.timelapse);
        const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
        // FILE is the stem of the names --help describes, so what is checked is the folder they
        // would go into.
        if (!fs::is_directory(dir, ec) || access(dir.c_str(), W_OK) != 0) {
            error = "--timelapse cannot write \"" + o.timelapse + "\": no folder \"" + dir.string() +
                    "\" that can be written to";
            return false;
        }
    }
    if (!o.frameLog.empty()) {
        // Unlike --report and --timelapse, this flag doesn't need --autoplay, just a window.
        if (o.headless) {
            error = "--frame-log times drawn frames and cannot be used with --headless";
            return false;
        }
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path file(o.frameLog);
        const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
        if (fs::is_directory(file, ec)) {
            error = "--frame-log wants a file, and \"" + o.frameLog + "\" is a folder";
            return false;
        }
        if (!fs::is_directory(dir, ec) || access(dir.c_str(), W_OK) != 0) {
            error = "--frame-log cannot write \"" + o.frameLog + "\": no folder \"" + dir.string() +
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
