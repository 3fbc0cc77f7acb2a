// OS events into input and application notifications, through a real SDL event queue (needs a display;
// Xvfb in CI).

#include <gtest/gtest.h>

#include "engine/sdl/SdlLibrary.h"

#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/Screen.h"
#include "engine/window/EventPump.h"
#include "engine/window/Window.h"

using namespace engine;

namespace {

// Pushes hand-made SDL events into the real queue, lets EventPump::Poll drain them, and checks
// what arrives in Input, AppEvents, Screen and SDL itself. Nothing pushed has an effect before the
// next Poll, so each step is a push, a Poll and then the checks. The pause and focus callbacks
// write into `log`, which keeps their order. Input, AppEvents and Screen are static state, so the
// first two are cleared around each test.
class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions o;
        o.width = 120;
        o.height = 200;
        o.hidden = true;
        o.vsync = false;
        std::string error;
        if (!window.Open(o, error)) GTEST_SKIP() << "no window (" << error << "); run under Xvfb";
        pump = std::make_unique<EventPump>(window);
        pump->Poll();  // whatever the window system sent on opening
        Input::Reset();
        AppEvents::Clear();
        // Registered only after the first Poll, so events from opening the window never reach
        // `log`.
        AppEvents::OnPause([this](bool p) { log.push_back(p ? "pause" : "resume"); });
        AppEvents::OnFocus([this](bool f) { log.push_back(f ? "focus" : "blur"); });
    }
    // The callbacks capture this fixture, so they are dropped before it goes away. The pump was
    // built on the window and is destroyed before the window closes. After a skipped SetUp the
    // pump is still null, which reset accepts.
    void TearDown() override {
        AppEvents::Clear();
        Input::Reset();
        pump.reset();
        window.Close();
    }
    void PushWindow(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        SDL_PushEvent(&e);
    }
    // The default `which` of 0 stands for a real mouse; SDL_TOUCH_MOUSEID marks a press that SDL
    // derived from a touch.
    void PushButton(bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }

    Window window;
    std::unique_ptr<EventPump> pump;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(EventPumpTest, WindowEventsBecomeNotificationsOnceEach) {
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(pump->Poll());
    EXPECT_TRUE(pump->paused());
    PushWindow(SDL_WINDOWEVENT_RESTORED);
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    pump->Poll();
    // Five window events give four entries, because the repeated focus loss is swallowed.
    EXPECT_EQ(log, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    EXPECT_FALSE(pump->paused());

    // A move to another display is told once, for the frame pace to follow its refresh rate.
    EXPECT_FALSE(pump->TakeDisplayChanged());
    PushWindow(SDL_WINDOWEVENT_DISPLAY_CHANGED);
    pump->Poll();
    // Taking the flag also clears it, so the second call returns false until the display changes
    // again.
    EXPECT_TRUE(pump->TakeDisplayChanged());
    EXPECT_FALSE(pump->TakeDisplayChanged());
    EXPECT_GT(window.RefreshRate(), 0);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Poll returns true while the application should go on, and false once a quit has been seen.
    EXPECT_FALSE(pump->Poll());
    EXPECT_TRUE(pump->quitRequested());
}

TEST_F(EventPumpTest, MouseKeysAndFingersReachInputWithYUp) {
    int w = 0, h = 0;
    // Events come in window units, 120 x 200, while touches are in drawable pixels, which can be
    // more on a dense display. The expected values below are therefore scaled.
    window.DrawableSize(w, h);
    PushButton(true, 10, 20);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    pump->Poll();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_FLOAT_EQ(t.position.x, 10.0f * w / 120);
    // SDL counts y from the top and Input from the bottom. With a drawable 200 high, y 20 becomes
    // 180.
    EXPECT_FLOAT_EQ(t.position.y, h - 20.0f * h / 200);
    EXPECT_TRUE(Input::backPressed());
    EXPECT_EQ(Screen::width(), w);

    // Mouse events that SDL makes up from touches are ignored: the finger events carry them.
    PushButton(false, 10, 20);
    PushButton(true, 50, 50, SDL_TOUCH_MOUSEID);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    SDL_PushEvent(&finger);
    pump->Poll();
    // The released mouse touch still counts in the Poll that ends it, next to the new finger. A
    // third touch would mean the derived press had got through.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Finger ids are shifted up by one, 7 to 8, which leaves 0 to the mouse.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 8);
    EXPECT_FLOAT_EQ(Input::GetTouch(1).position.y, h * 0.75f);

    // Losing focus lets go of everything held.
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pump->Poll();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(EventPumpTest, KeysForTheViewAndFullscreenReachInput) {
    // The letters by their place on the keyboard: the key where W sits on QWERTY is Z on AZERTY.
    const struct {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        Key key;
    } cases[] = {
        {SDLK_PLUS, SDL_SCANCODE_KP_PLUS, Key::Plus},
        {SDLK_EQUALS, SDL_SCANCODE_EQUALS, Key::Plus},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, Key::Plus},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, Key::Minus},
        {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, Key::Minus},
        {SDLK_F11, SDL_SCANCODE_F11, Key::F11},
        {SDLK_z, SDL_SCANCODE_W, Key::W},
        {SDLK_q, SDL_SCANCODE_A, Key::A},
        {SDLK_s, SDL_SCANCODE_S, Key::S},
        {SDLK_d, SDL_SCANCODE_D, Key::D},
    };
    for (const auto& c : cases) {
        // Forgets the previous key, as several rows map to the same Key and a leftover state could
        // pass for a new press.
        Input::Reset();
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = c.sym;
        // Both codes are filled in because the two kinds of key differ: in the row with SDLK_z and
        // SDL_SCANCODE_W the scancode decides, giving W.
        e.key.keysym.scancode = c.scancode;
        SDL_PushEvent(&e);
        pump->Poll();
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << SDL_GetKeyName(c.sym);
        // The same event is sent again as a release, so key and scancode match the press.
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
        pump->Poll();
        EXPECT_FALSE(Input::GetKey(c.key)) << SDL_GetKeyName(c.sym);
    }

    // Fullscreen and back to the window it was.
    const WindowRect before = window.Placement();
    EXPECT_FALSE(window.IsFullscreen());
    window.SetFullscreen(true);
    EXPECT_TRUE(window.IsFullscreen());
    window.SetFullscreen(false);
    EXPECT_FALSE(window.IsFullscreen());
    EXPECT_EQ(window.Placement().width, before.width);
    EXPECT_EQ(window.Placement().height, before.height);
    EXPECT_FALSE(Window::DisplayBounds().empty());
}

TEST_F(EventPumpTest, KeepScreenOnFollowsTheSetting) {
    // A timeout of -1 keeps the screen on and 0 lets it sleep again. The setting reaches SDL
    // through Poll, so each change needs one before the check.
    Screen::SetSleepTimeout(-1);
    pump->Poll();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    Screen::SetSleepTimeout(0);
    pump->Poll();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}
