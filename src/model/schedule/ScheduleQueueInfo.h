#pragma once
// ScheduleQueueInfo: one extra queue slot, bought with a rewarded video, that lives for 300 seconds of
// play and counts down in whole seconds.

#include <functional>

class ScheduleQueueInfo {
public:
    static constexpr float SLOT_SECONDS = 300.0f;

    ScheduleQueueInfo() = default;
    explicit ScheduleQueueInfo(float timeLeft) : TimeLeft(timeLeft) {}

    void Unlock() { TimeLeft += SLOT_SECONDS; }
    // One frame of `dt` seconds: loses a second whenever a whole second has gathered (the first in its first
    // frame), sends RefreshScheduleUIView when it runs out, then calls TimeCallBack while it runs.
    void Update(float dt);
    bool IsActive() const { return TimeLeft > 0.0f; }

    // Remaining lifetime; the slot counts while this is above 0.
    float TimeLeft = 0.0f;
    // Accumulator of the one-second tick.
    float secondTime = 1.0f;
    // Set by the queue view; called every frame while the slot runs.
    std::function<void()> TimeCallBack;
};
