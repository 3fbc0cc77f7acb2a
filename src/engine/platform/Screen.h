#pragma once
// Screen: size, orientation and the sleep setting of the display the game runs on. The window backend
// keeps the size current; headless runs use the size they are given.

namespace engine {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    // -1: never dim or sleep while the game runs. The window backend reads it.
    static int sleepTimeout() { return sleepTimeout_; }
    static void SetSleepTimeout(int seconds) { sleepTimeout_ = seconds; }

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
    static inline int sleepTimeout_ = 0;
};

}  // namespace engine
