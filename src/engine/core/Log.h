#pragma once
// Log: the engine's information / warning / error lines, fanned out to any number of sinks
// (console, file, test capture).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel : int32_t { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

const char* LogLevelName(LogLevel level);
// Parses "debug", "info", "warning", "error", "off" (any case); false for anything else.
bool ParseLogLevel(std::string_view text, LogLevel& out);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view message);
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Lines below this level reach no sink.
    static void SetLevel(LogLevel level);
    static LogLevel Level();

    // Returns an id for RemoveSink. Sinks are called in the order they were added.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Console sink: info and debug to stdout, warnings and errors to stderr.
    static void EnableConsole(bool on);
    // File sink; an empty path closes it. Returns false when the file cannot be opened.
    static bool OpenFile(const std::string& path);
};

}  // namespace engine
