/*
 * Turns raw pointer, wheel and key events into a picture of the current frame that queries can
 * read as often as they like. All of it lives in one State object behind S(), which the feeding
 * calls change and the queries read. BeginFrame comes first in a frame: it drops finished touches,
 * clears the one-frame flags, replays what was held back in pending and steps the wheel pinch; the
 * frame's events follow, then the queries. The left mouse button goes through the same touch
 * functions as a finger, and the wheel writes its two touches straight into the same list.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr int kPinchIdA = 1000;
constexpr int kPinchIdB = 1001;
constexpr float kPinchStartSpread = 80.0f;  // half distance between the synthetic fingers
constexpr float kPinchMinSpread = 8.0f;

struct WheelPinch {
    bool active = false;
    int framesLeft = 0;
    float dir = 0;  // +1 fingers apart, -1 together
    float spread = kPinchStartSpread;
};

struct State {
    std::vector<Touch> touches;
    // A touch shows its press for the whole frame it began in, where it was pressed; moves and a release
    // that arrive in that frame wait for the next one.
    struct Pending {
        int id;
        Vec2 position;
        bool up;
    };
    std::vector<Pending> pending;
    std::array<bool, 3> mouse{};
    // These change flags last one frame, while mouse holds the current state. A click within one
    // frame leaves mouseDown and mouseUp set with mouse false.
    std::array<bool, 3> mouseDown{};
    std::array<bool, 3> mouseUp{};
    Vec2 mousePos{0, 0};
    float scroll = 0;
    std::array<bool, static_cast<size_t>(Key::Count)> keys{};
    std::array<bool, static_cast<size_t>(Key::Count)> keysDown{};
    std::array<bool, static_cast<size_t>(Key::Count)> keysUp{};
    WheelPinch pinch;
    Vec2 screen{540, 960};
};

State& S() {
    static State s;
    return s;
}

// The pointer goes into the touches vector, so adding or erasing a touch makes it invalid.
Touch* Find(int id) {
    for (auto& t : S().touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

bool ValidButton(int b) { return b >= 0 && b < 3; }
size_t KeyIndex(Key k) { return static_cast<size_t>(k); }
// Negative values and Count would index outside the key arrays, so callers check here before using
// KeyIndex.
bool ValidKey(Key k) { return k > Key::None && k < Key::Count; }

// Puts both fingers at the same height, spread pixels left and right of the centre; with a 540x960
// screen and a spread of 80 they sit at (190, 480) and (350, 480).
void PlacePinchTouches(TouchPhase phase) {
    auto& p = S().pinch;
    Vec2 c = S().screen * 0.5f;
    for (int i = 0; i < 2; ++i) {
        int id = i == 0 ? kPinchIdA : kPinchIdB;
        Vec2 pos = c + Vec2(i == 0 ? -p.spread : p.spread, 0);
        if (Touch* t = Find(id)) {
            t->deltaPosition = pos - t->position;
            t->position = pos;
            t->phase = phase;
        } else {
            S().touches.push_back(Touch{id, pos, Vec2(0), phase, true});
        }
    }
}

bool IsPinchTouch(const Touch& t) { return t.fingerId == kPinchIdA || t.fingerId == kPinchIdB; }

}  // namespace

void Input::BeginFrame() {
    State& s = S();
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
    }
    // A touch with a pending move and release shows both at once: pressed at x 10, moved to 30 and
    // released at 50 in one frame, it is Ended here at 50 with a delta of 40.
    for (const auto& p : s.pending)
        if (Touch* t = Find(p.id)) {
            t->deltaPosition = p.position - t->position;
            t->position = p.position;
            if (p.up)
                t->phase = TouchPhase::Ended;
            else if (t->deltaPosition != Vec2(0))
                t->phase = TouchPhase::Moved;
        }
    s.pending.clear();
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.keysDown.fill(false);
    s.keysUp.fill(false);
    s.scroll = 0;

    auto& p = s.pinch;
    if (p.active) {
        if (p.framesLeft > 0) {
            // One notch apart gives 80, 104, 128, 152, 176 and then the end; one notch together
            // gives 80, 56, 32, 8 and stays at 8, so the fingers never cross.
            p.spread = std::max(kPinchMinSpread, p.spread + p.dir * kWheelPinchStep);
            --p.framesLeft;
            PlacePinchTouches(TouchPhase::Moved);
        } else {
            // The end is placed while spread is still known; the reset after it keeps the fingers
            // from being moved again, and the next BeginFrame erases them.
            PlacePinchTouches(TouchPhase::Ended);
            p = WheelPinch{};
        }
    }
}

void Input::SetScreenSize(int width, int height) {
    S().screen = Vec2(static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height)));
}

namespace {
// The touch's pending entry (made on first use) while it is in the frame it began in.
State::Pending& PendingFor(int id, Vec2 pos) {
    for (auto& p : S().pending)
        if (p.id == id) return p;
    return S().pending.emplace_back(State::Pending{id, pos, false});
}
void DropPending(int id) {
    std::erase_if(S().pending, [id](const State::Pending& p) { return p.id == id; });
}
}  // namespace

void Input::TouchDown(int id, Vec2 pos) {
    // What is pending belongs to the earlier press; kept, its release would end the new one in the
    // next frame.
    DropPending(id);
    if (Touch* t = Find(id)) {
        // A down for a finger we think is still down: the up was lost; start over.
        t->position = pos;
        t->deltaPosition = Vec2(0);
        t->phase = TouchPhase::Began;
        return;
    }
    S().touches.push_back(Touch{id, pos, Vec2(0), TouchPhase::Began});
}

void Input::TouchMove(int id, Vec2 pos) {
    Touch* t = Find(id);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
    if (t->phase == TouchPhase::Began) {
        State::Pending& p = PendingFor(id, t->position);
        if (!p.up) p.position = pos;
        return;
    }
    // Several moves in a frame add up: from 10 to 14 and then to 20 gives a delta of 10.
    t->deltaPosition += pos - t->position;
    t->position = pos;
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::TouchUp(int id, Vec2 pos) {
    Touch* t = Find(id);
    if (!t) return;
    if (t->phase == TouchPhase::Began) {
        // Pressed and released within one frame: the press now, where it happened; the release next frame.
        State::Pending& p = PendingFor(id, t->position);
        p.position = pos;
        p.up = true;
        return;
    }
    t->deltaPosition += pos - t->position;
    t->position = pos;
    t->phase = TouchPhase::Ended;
}

void Input::TouchCancel(int id) {
    DropPending(id);
    if (Touch* t = Find(id)) t->phase = TouchPhase::Canceled;
}

void Input::MouseDown(int button, Vec2 pos) {
    if (!ValidButton(button)) return;
    State& s = S();
    s.mousePos = pos;
    // Tested before the held state is set, so a repeated down without an up does not count as a
    // new press of the button.
    if (!s.mouse[button]) s.mouseDown[button] = true;
    s.mouse[button] = true;
    if (button == 0) TouchDown(kMouseTouchId, pos);
}

void Input::MouseUp(int button, Vec2 pos) {
    if (!ValidButton(button)) return;
    State& s = S();
    s.mousePos = pos;
    if (s.mouse[button]) s.mouseUp[button] = true;
    s.mouse[button] = false;
    if (button == 0) TouchUp(kMouseTouchId, pos);
}

void Input::MouseMove(Vec2 pos) {
    State& s = S();
    s.mousePos = pos;
    if (s.mouse[0]) TouchMove(kMouseTouchId, pos);
}

void Input::MouseWheel(float notches) {
    State& s = S();
    if (!std::isfinite(notches) || notches == 0) return;
    s.scroll += notches;
    // A pinch only when no finger or button is down: the wheel must not disturb a drag.
    for (const auto& t : s.touches)
        if (!IsPinchTouch(t)) return;
    auto& p = s.pinch;
    float dir = notches > 0 ? 1.0f : -1.0f;
    // Part notches count as whole ones and ten is the most: 0.2 gives 4 frames, 2.5 gives 12, 50
    // gives 40.
    int frames = kWheelPinchFrames * std::clamp(static_cast<int>(std::ceil(std::fabs(notches))), 1, 10);
    if (p.active && p.dir != dir) {
        // Reversing: restart from the current spread so that the pinch baseline is fresh.
        PlacePinchTouches(TouchPhase::Ended);
        std::erase_if(s.touches, IsPinchTouch);
        p = WheelPinch{};
    }
    if (!p.active) {
        p.active = true;
        p.dir = dir;
        p.framesLeft = frames;
        p.spread = kPinchStartSpread;
        PlacePinchTouches(TouchPhase::Began);
        return;
    }
    // More notches the same way lengthen the running pinch instead of starting another, up to 80
    // frames still to play.
    p.framesLeft = std::min(p.framesLeft + frames, kWheelPinchFrames * 20);
}

void Input::KeyDown(Key key) {
    if (!ValidKey(key)) return;
    State& s = S();
    if (!s.keys[KeyIndex(key)]) s.keysDown[KeyIndex(key)] = true;
    s.keys[KeyIndex(key)] = true;
}

void Input::KeyUp(Key key) {
    if (!ValidKey(key)) return;
    State& s = S();
    if (s.keys[KeyIndex(key)]) s.keysUp[KeyIndex(key)] = true;
    s.keys[KeyIndex(key)] = false;
}

void Input::ReleaseAll() {
    State& s = S();
    for (auto& t : s.touches)
        if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
    s.pending.clear();
    // Without this, BeginFrame would go on with the pinch and add its two fingers again after
    // erasing the cancelled ones.
    s.pinch = WheelPinch{};
    for (int b = 0; b < 3; ++b) {
        if (s.mouse[b]) s.mouseUp[b] = true;
        s.mouse[b] = false;
    }
    for (size_t k = 0; k < s.keys.size(); ++k) {
        if (s.keys[k]) s.keysUp[k] = true;
        s.keys[k] = false;
    }
}

// The screen size goes back to 540x960 as well, so SetScreenSize has to follow if the window
// differs.
void Input::Reset() { S() = State{}; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) return Touch{};
    return S().touches[index];
}

// A live reference: the next feeding call may change the list, so copy it to keep a frame's
// touches.
const std::vector<Touch>& Input::touches() { return S().touches; }

std::vector<Touch> Input::pointerTouches() {
    std::vector<Touch> out;
    for (const auto& t : S().touches)
        if (!t.synthetic) out.push_back(t);
    return out;
}
bool Input::GetMouseButton(int b) { return ValidButton(b) && S().mouse[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().mouseUp[b]; }
Vec2 Input::mousePosition() { return S().mousePos; }
float Input::mouseScrollDelta() { return S().scroll; }
bool Input::GetKey(Key k) { return ValidKey(k) && S().keys[KeyIndex(k)]; }
bool Input::GetKeyDown(Key k) { return ValidKey(k) && S().keysDown[KeyIndex(k)]; }
bool Input::GetKeyUp(Key k) { return ValidKey(k) && S().keysUp[KeyIndex(k)]; }
// Already false in the frame that shows the two fingers as Ended.
bool Input::wheelPinchActive() { return S().pinch.active; }

}  // namespace engine
