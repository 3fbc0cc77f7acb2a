#pragma once
// FrameTime: the clock of the frame loop. Scaled time drives the game; unscaled time drives what must
// keep moving while the game is slowed or paused.

#include <cstdint>

namespace engine {

class FrameTime {
public:
    // Longest delta a single frame may report; a stall (debugger, slow load) must not teleport the game.
    static constexpr float kMaxDelta = 1.0f / 3.0f;

    static float Delta() { return delta_; }
    static float UnscaledDelta() { return unscaledDelta_; }
    static double Time() { return time_; }
    static double UnscaledTime() { return unscaledTime_; }
    static float TimeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    static int64_t FrameCount() { return frameCount_; }

    // Called once per frame by the frame loop with the measured (or fixed) real delta.
    static void Advance(float realDelta);
    // Back to frame 0, time 0, scale 1 (new game or test).
    static void Reset();

private:
    static inline float delta_ = 0.0f;
    static inline float unscaledDelta_ = 0.0f;
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline float timeScale_ = 1.0f;
    static inline int64_t frameCount_ = 0;
};

}  // namespace engine
