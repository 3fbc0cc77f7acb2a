#pragma once
// TestLogCapture: collects the log lines written while it lives, and keeps them off the console.

#include <string>
#include <vector>

#include "engine/core/Log.h"

class TestLogCapture {
public:
    TestLogCapture() {
        engine::Log::EnableConsole(false);
        id_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
            if (level == engine::LogLevel::Error) errors.emplace_back(message);
        });
    }
    ~TestLogCapture() {
        engine::Log::RemoveSink(id_);
        engine::Log::EnableConsole(true);
    }
    TestLogCapture(const TestLogCapture&) = delete;
    TestLogCapture& operator=(const TestLogCapture&) = delete;

    // True when exactly one error was logged and it contains `part`.
    bool OneErrorContaining(const std::string& part) const {
        return errors.size() == 1 && errors[0].find(part) != std::string::npos;
    }

    std::vector<std::string> errors;

private:
    int id_ = 0;
};
