#pragma once
// What a routine can wait for: `co_await Wait(1.0f);`, `co_await NextFrame();`, ...
// Every wait suspends at least until a later resume phase; none resumes in the phase it began in.

#include <functional>

#include "engine/routine/Routine.h"

namespace engine {

struct WaitForSeconds {
    float seconds = 0.0f;
    bool realtime = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitForFrame {
    bool endOfFrame = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitForCondition {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

// Resumes in the first resume phase of a later frame whose scaled time is at least `seconds` past the time
// of the frame the wait began in. Wait(0) resumes next frame. Time scale 0 holds it.
inline WaitForSeconds Wait(float seconds) { return WaitForSeconds{seconds, false}; }
// The same on unscaled time: keeps running while the game is slowed or paused.
inline WaitForSeconds WaitRealtime(float seconds) { return WaitForSeconds{seconds, true}; }
// Resumes in the resume phase of the next frame.
inline WaitForFrame NextFrame() { return WaitForFrame{false}; }
// Resumes in the end-of-frame phase of this frame (of the next one when already in that phase).
inline WaitForFrame EndOfFrame() { return WaitForFrame{true}; }
// Checks the predicate once per frame in the resume phase and resumes when it returns true. An empty
// predicate counts as true.
inline WaitForCondition WaitUntil(std::function<bool()> predicate) {
    return WaitForCondition{std::move(predicate)};
}

}  // namespace engine
