#pragma once
// LogBuffer: the log lines the log viewer shows, as "[HH:mm:ss]:message\n" in local time. It keeps only the
// newest kMaxLines, so a session of many hours holds a few hundred kilobytes, not everything it ever
// logged. Lines may arrive from any thread.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

class LogBuffer {
public:
    static constexpr size_t kMaxLines = 4000;

    // Stamps `message` with the wall clock's local time and keeps it.
    void Add(std::string_view message);
    // Keeps `line` as it stands.
    void AddLine(std::string line);

    size_t size() const;
    // Line `index` counting from the oldest kept; "" past the end.
    std::string At(size_t index) const;
    // Lines added since the start, kept or not (the viewer notices new lines by it).
    uint64_t added() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
    uint64_t added_ = 0;
    int64_t stampSecond_ = -1;  // the second `stamp_` was made for
    char stamp_[16] = {};
};
