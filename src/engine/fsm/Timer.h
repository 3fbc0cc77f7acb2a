#pragma once
// Timer: game time (scaled frame time) since the last Reset. Every state carries one; its machine resets
// it when the state is entered.

namespace engine::fsm {

class Timer {
public:
    Timer();

    void Reset();
    // Seconds of game time since Reset; never negative, even after the frame clock was reset.
    float Elapsed() const;

private:
    mutable double start_ = 0.0;
};

}  // namespace engine::fsm
