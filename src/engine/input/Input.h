#pragma once
// Input: pointers, touches and keys of the current frame. The window backend feeds it from OS events;
// tests feed it directly. Screen positions are pixels with the origin at the bottom-left corner, y up.
//
// The mouse drives touch 0 while its left button is held. On desktop the wheel plays a two-finger pinch
// (two synthetic touches around the screen centre spreading apart or closing) for a few frames per notch,
// so that pinch-zoom code written against touches works unchanged.
//
// A touch that begins in a frame is seen there where it came down; moves and a release that arrive in the
// same frame are seen on the next one, so a quick flick is never taken for a press where it ended.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase : int { Began = 0, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
    // Played by the wheel pinch, not a finger: the UI must not take it for a press.
    bool synthetic = false;
};

// Keys the game reacts to; everything else is ignored.
enum class Key : int {
    None = 0,
    Escape,
    Back = Escape,
    Space,
    Enter,
    Left,
    Right,
    Up,
    Down,
    F1,
    F12,
    // The letter keys of a QWERTY layout's left hand, by position, so that WASD pans on any layout.
    W,
    A,
    S,
    D,
    Plus,   // '+' or '=' (the same key unshifted), and the keypad's
    Minus,  // '-', and the keypad's
    F11,
    Count
};

class Input {
public:
    // Frames a pinch lasts per wheel notch, and how far the synthetic fingers move per notch (pixels).
    static constexpr int kWheelPinchFrames = 4;
    static constexpr float kWheelPinchStep = 24.0f;
    static constexpr int kMouseTouchId = 0;

    // --- Feeding (the backend or a test) ---
    // Starts a new input frame: ended touches are dropped, began / moved ones become stationary and
    // per-frame flags clear. Call once before this frame's events.
    static void BeginFrame();
    static void SetScreenSize(int width, int height);
    // Real touches (fingerId >= 1 recommended; 0 is the mouse).
    static void TouchDown(int fingerId, Vec2 position);
    static void TouchMove(int fingerId, Vec2 position);
    static void TouchUp(int fingerId, Vec2 position);
    static void TouchCancel(int fingerId);
    // Mouse: button 0 left, 1 right, 2 middle. The left button also drives touch 0.
    static void MouseDown(int button, Vec2 position);
    static void MouseUp(int button, Vec2 position);
    static void MouseMove(Vec2 position);
    // Positive: away from the player (zoom in).
    static void MouseWheel(float notches);
    static void KeyDown(Key key);
    static void KeyUp(Key key);
    // Focus lost: every touch is cancelled and keys released so that nothing sticks.
    static void ReleaseAll();
    // Empty state (tests, new game).
    static void Reset();

    // --- Queries ---
    static int touchCount();
    // Touch `index` of touchCount(); out-of-range gives a default touch.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    // The touches of real fingers and the mouse, without the wheel pinch's.
    static std::vector<Touch> pointerTouches();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    // Wheel notches this frame.
    static float mouseScrollDelta();
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    // The back key (Escape, Android back) went down this frame.
    static bool backPressed() { return GetKeyDown(Key::Back); }
    // True while the wheel plays a pinch.
    static bool wheelPinchActive();
};

}  // namespace engine
