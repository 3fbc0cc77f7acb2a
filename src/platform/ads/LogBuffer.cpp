/*
 * Holds log lines in a deque behind one mutex, newest at the back, dropping from the front past
 * the limit. The running count is raised by both ways of adding and lowered by neither trimming
 * nor clearing.
 */
#include "platform/ads/LogBuffer.h"

#include <cstdio>
#include <ctime>

#include "engine/core/WallClock.h"

void LogBuffer::Add(std::string_view message) {
    const int64_t now = engine::WallClock::NowSeconds();
    std::string line;
    // Twelve extra characters: eleven for a stamp such as "[09:05:07]:" and one for the newline.
    line.reserve(message.size() + 12);
    std::lock_guard lock(mutex_);
    if (now != stampSecond_) {
        // The local time is worked out once a second, not per line.
        const std::time_t t = static_cast<std::time_t>(now);
        std::tm local{};
        localtime_r(&t, &local);
        std::snprintf(stamp_, sizeof stamp_, "[%02d:%02d:%02d]:", local.tm_hour, local.tm_min, local.tm_sec);
        stampSecond_ = now;
    }
    line.append(stamp_).append(message).push_back('\n');
    lines_.push_back(std::move(line));
    ++added_;
    if (lines_.size() > kMaxLines) lines_.pop_front();
}

void LogBuffer::AddLine(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
    ++added_;
    if (lines_.size() > kMaxLines) lines_.pop_front();
}

size_t LogBuffer::size() const {
    std::lock_guard lock(mutex_);
    return lines_.size();
}

std::string LogBuffer::At(size_t index) const {
    std::lock_guard lock(mutex_);
    // Returns a copy, since a reference could dangle once the lock is released and another thread
    // trims the deque.
    return index < lines_.size() ? lines_[index] : std::string();
}

uint64_t LogBuffer::added() const {
    std::lock_guard lock(mutex_);
    return added_;
}

void LogBuffer::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}
