#pragma once
// EventPump: drains the OS event queue once per frame (stage 1) into Input, the screen size and the
// application notifications: focus lost / gained, minimised (pause) / restored (resume), quit.

#include <utility>

namespace engine {

class Window;

class EventPump {
public:
    explicit EventPump(Window& window) : window_(window) {}

    // One frame's events. Returns false once the player asked to quit (window closed).
    bool Poll();
    bool quitRequested() const { return quit_; }
    // Minimised or in the background: nothing to show, so the loop may rest.
    bool paused() const { return paused_; }
    // True once after the window moved to another display (whose refresh rate may differ).
    bool TakeDisplayChanged() { return std::exchange(displayChanged_, false); }

private:
    void ApplySleepSetting();

    Window& window_;
    bool quit_ = false;
    bool paused_ = false;
    bool focused_ = true;
    bool displayChanged_ = false;
    int sleepTimeout_ = 0x7fffffff;
};

}  // namespace engine
