/*
 * Formats log lines and passes them to the console, an optional file and registered callbacks, all
 * under one lock. The level helpers funnel into Write, which filters by level and then serves the
 * outputs in that order. Settings and sinks live in one shared state that is created on first use,
 * so logging already works during static initialisation.
 */
#include "engine/core/Log.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

struct LogState {
    // Recursive because sinks run while it is held: one that logs or removes itself locks it again
    // on the same thread.
    std::recursive_mutex mutex;  // the network worker may log too
    LogLevel level = LogLevel::Info;
    bool console = true;
    std::ofstream file;
    std::vector<SinkEntry> sinks;
    int nextId = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Off: return "off";
    }
    return "?";
}

bool ParseLogLevel(std::string_view text, LogLevel& out) {
    std::string lower;
    // tolower is undefined for negative char values, hence the unsigned cast.
    for (char c : text) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
        if (lower == LogLevelName(l)) {
            out = l;
            return true;
        }
    }
    return false;
}

void Log::Debug(std::string_view m) { Write(LogLevel::Debug, m); }
void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Off is the highest value, so setting it as the level silences everything; a message sent at
    // Off is dropped too.
    if (level < s.level || level == LogLevel::Off) return;
    if (s.console) {
        std::ostream& out = level >= LogLevel::Warning ? std::cerr : std::cout;
        out << '[' << LogLevelName(level) << "] " << message << '\n';
        if (level >= LogLevel::Warning) out.flush();
    }
    if (s.file.is_open()) {
        s.file << '[' << LogLevelName(level) << "] " << message << '\n';
        s.file.flush();
    }
    // Copy so that a sink may add or remove sinks.
    std::vector<SinkEntry> sinks = s.sinks;
    // A sink removed during this loop still gets the current line, and one added starts with the
    // next.
    for (auto& e : sinks) e.sink(level, message);
}

void Log::SetLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().level = level;
}

LogLevel Log::Level() { return State().level; }

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::EnableConsole(bool on) {
    std::lock_guard lock(State().mutex);
    State().console = on;
}

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The old file is closed first, so a failed open leaves no file output at all.
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    s.file.open(path, std::ios::out | std::ios::app);
    return s.file.is_open();
}

}  // namespace engine
