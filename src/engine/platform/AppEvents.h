#pragma once
// AppEvents: the application's pause, focus and quit notifications, raised by the platform backend (SDL
// window events) or by tests, delivered on the main thread to every listener in registration order.

#include <functional>
#include <vector>

namespace engine {

class AppEvents {
public:
    using BoolListener = std::function<void(bool)>;
    using Listener = std::function<void()>;

    // Each returns an id for Remove.
    static int OnPause(BoolListener listener);  // true: paused, false: resumed
    static int OnFocus(BoolListener listener);  // true: focus gained, false: lost
    static int OnQuit(Listener listener);
    static void Remove(int id);

    static void RaisePause(bool paused);
    static void RaiseFocus(bool focus);
    static void RaiseQuit();
    static void Clear();
};

}  // namespace engine
