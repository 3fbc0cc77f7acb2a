/*
 * Turns the window system's SDL events into calls on Input, AppEvents and Screen, once per Poll.
 * Poll opens a new input frame, works out the scale from window points to drawable pixels, drains
 * the event queue and then publishes the current drawable size. Pointer positions are converted to
 * pixels with y up before they reach Input. The focus and pause flags last between calls, so a
 * change reported by several events is raised once. Poll's result tells the caller whether to keep
 * running.
 */
#include "engine/window/EventPump.h"

#include "engine/sdl/SdlLibrary.h"

#include "engine/input/Input.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/Screen.h"
#include "engine/window/Window.h"

namespace engine {
namespace {

// Matches the keycode, which depends on the keyboard layout. SDL reports it without Shift applied,
// so on a US layout the plus key arrives as SDLK_EQUALS, and that is why it counts as Plus. The
// Android back button acts as Escape.
Key MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_F1: return Key::F1;
        case SDLK_F12: return Key::F12;
        case SDLK_F11: return Key::F11;
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS: return Key::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS: return Key::Minus;
        default: return Key::None;
    }
}

// The letter keys by where they sit, whatever the layout prints on them.
Key MapScancode(SDL_Scancode s) {
    switch (s) {
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_D: return Key::D;
        default: return Key::None;
    }
}

// The keycode goes first and the physical position is the fallback. On a French layout the key
// where W sits on a US one gives the keycode for z, which MapKey doesn't know, so its scancode
// makes it Key::W. A key neither table knows gives Key::None.
Key KeyOf(const SDL_Keysym& k) {
    Key key = MapKey(k.sym);
    return key != Key::None ? key : MapScancode(k.scancode);
}

// SDL numbers the middle button 2 and the right one 3, while Input gets right as 1 and middle as
// 2. Other buttons give -1, which the callers drop.
int MouseButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

void EventPump::ApplySleepSetting() {
    int want = Screen::sleepTimeout();
    // Poll comes through here each frame, so SDL is called only when the setting has changed. Just
    // the sign matters after that: going from 30 to 60 enables the screen saver again, with
    // neither number passed on.
    if (want == sleepTimeout_) return;
    sleepTimeout_ = want;
    // -1 is "never sleep"; anything else leaves the system's own setting.
    if (want < 0)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

bool EventPump::Poll() {
    Input::BeginFrame();
    ApplySleepSetting();

    // The last known screen size stands in for the window size when no GL window is current on
    // this thread.
    int winW = Screen::width(), winH = Screen::height();
    int pxW = 0, pxH = 0;
    window_.DrawableSize(pxW, pxH);
    SDL_Window* sdlWin = SDL_GL_GetCurrentWindow();
    if (sdlWin) SDL_GetWindowSize(sdlWin, &winW, &winH);
    // Without a usable drawable size the window size is used, which makes both scales 1 and keeps
    // finger positions from collapsing to zero.
    if (pxW <= 0 || pxH <= 0) pxW = winW, pxH = winH;
    // Mouse events come in window points; the game works in drawable pixels with y up.
    float sx = winW > 0 ? static_cast<float>(pxW) / winW : 1.0f;
    float sy = winH > 0 ? static_cast<float>(pxH) / winH : 1.0f;
    // With an 800x600 window and a 1600x1200 drawable the scales are 2, so the point (100, 50)
    // becomes (200, 1100).
    auto toScreen = [&](int x, int y) { return Vec2(x * sx, pxH - y * sy); };
    // SDL gives finger positions as fractions of the window, so they are multiplied by the pixel
    // size directly: (0.25, 0.1) on 1600x1200 becomes (400, 1080).
    auto fingerToScreen = [&](float x, float y) { return Vec2(x * pxW, pxH - y * pxH); };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (!focused_) AppEvents::RaiseFocus(true);
                        focused_ = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (focused_) {
                            // Held input is released before the focus handlers run, because the
                            // key-up for a key held now may go to another window and never arrive
                            // here.
                            Input::ReleaseAll();
                            AppEvents::RaiseFocus(false);
                        }
                        focused_ = false;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        // The window events and the app lifecycle events share paused_, so being
                        // minimised and sent to the background together raises one pause, and the
                        // first event of the return raises the one resume.
                        if (!paused_) AppEvents::RaisePause(true);
                        paused_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        if (paused_) AppEvents::RaisePause(false);
                        paused_ = false;
                        break;
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED: displayChanged_ = true; break;
                    case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
                    default: break;
                }
                break;
            // Android's lifecycle arrives as these.
            case SDL_APP_WILLENTERBACKGROUND:
                if (!paused_) AppEvents::RaisePause(true);
                paused_ = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (paused_) AppEvents::RaisePause(false);
                paused_ = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry it
                if (int b = MouseButton(e.button.button); b >= 0)
                    Input::MouseDown(b, toScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (int b = MouseButton(e.button.button); b >= 0)
                    Input::MouseUp(b, toScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::MouseMove(toScreen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                float y = static_cast<float>(e.wheel.y);
                // With natural scrolling SDL reports the wheel values reversed and marks them as
                // flipped; negating them gives the same sign for both settings.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
                Input::MouseWheel(y);
                break;
            }
            // Finger ids start at 1 here: 0 belongs to the mouse.
            case SDL_FINGERDOWN:
                // Finger id 0 becomes 1 and 1000 becomes 2. Down, motion and up have to use the
                // same formula, or Input couldn't match a move or release to its touch.
                Input::TouchDown(static_cast<int>(e.tfinger.fingerId % 999) + 1,
                                 fingerToScreen(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                Input::TouchMove(static_cast<int>(e.tfinger.fingerId % 999) + 1,
                                 fingerToScreen(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                Input::TouchUp(static_cast<int>(e.tfinger.fingerId % 999) + 1,
                               fingerToScreen(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_KEYDOWN:
                // A held key makes SDL send repeated key-down events; only the first counts as a
                // press.
                if (!e.key.repeat) Input::KeyDown(KeyOf(e.key.keysym));
                break;
            case SDL_KEYUP: Input::KeyUp(KeyOf(e.key.keysym)); break;
            default: break;
        }
    }
    // The size is read again because the events just handled may have come with a resize. A zero
    // size, as a minimised window can give, is ignored and the last good one stays. Screen and
    // Input are set together so that both work with the same height.
    window_.DrawableSize(pxW, pxH);
    if (pxW > 0 && pxH > 0) {
        Screen::SetSize(pxW, pxH);
        Input::SetScreenSize(pxW, pxH);
    }
    // Nothing in Poll clears quit_, so after a quit or close event later calls return false too.
    // The rest of the queue is still handled first.
    return !quit_;
}

}  // namespace engine
