/*
 * Starts SDL's video, then creates and tears down one window with its GL context. Open goes
 * through VideoAvailable, sets the GL attributes, creates the window and then the context, and
 * stores the two handles only once both exist. The other instance methods take a null handle to
 * mean a closed window, so before Open or after Close queries give a default and commands do
 * nothing.
 */
#include "engine/window/Window.h"

#include "engine/sdl/SdlLibrary.h"

#include <string>

#include "engine/core/Log.h"

// Leak-checker builds: the system's display and bus libraries keep a few allocations for the life of the
// process by design; they are not ours to free. Weak: the audio module carries the same list.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libSDL2-2.0.so\nleak:swrast_dri.so\nleak:libGLX_mesa.so\nleak:libLLVM-15."
           "so\n"
           "leak:libX11.so\n";
}

namespace engine {

bool Window::VideoAvailable(std::string& error) {
    if (!sdl::Load(error)) return false;
    // A repeat call stops here, so SDL's count of subsystem starts does not grow with each call.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // Timers and events come with video; audio is opened separately and may fail on its own.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display available (") + SDL_GetError() + ")";
        return false;
    }
    // Without a display SDL may settle on a driver that draws to no screen at all. A player would see
    // nothing, so that counts as no display unless it was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((name == "offscreen" || name == "dummy" || name == "evdev") && !(asked && name == asked)) {
        // Shut down again, or the next call would find video initialised and report a display.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = "no display available (only the \"" + name + "\" video driver, which shows nothing)";
        return false;
    }
    return true;
}

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& o, std::string& error) {
    // Comes before the checks, so a failed Open leaves an earlier window closed too.
    Close();
    if (!VideoAvailable(error)) return false;
    if (o.width <= 0 || o.height <= 0) {
        error = "the window size must be above zero";
        return false;
    }
#if defined(__ANDROID__)
    const bool gles = true;
#else
    const bool gles = o.gles;
#endif
    // The attributes must be set before SDL_CreateWindow, because the window's pixel format is
    // chosen from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Both coordinates are needed; with only one given, the window is centred.
    const bool placed = o.x && o.y;
    SDL_Window* w = SDL_CreateWindow(o.title.c_str(), placed ? *o.x : SDL_WINDOWPOS_CENTERED,
                                     placed ? *o.y : SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        error = std::string(gles ? "cannot create an OpenGL ES 3.0 context ("
                                 : "cannot create an OpenGL 3.3 context (") +
                SDL_GetError() + ")";
        // The error text is read before this call, which could change it. The members are still
        // null here, so Close would not free w.
        SDL_DestroyWindow(w);
        return false;
    }
    SDL_GL_MakeCurrent(w, ctx);
    window_ = w;
    context_ = ctx;
    // Needs context_ set and the context current, so it comes last.
    SetVsync(o.vsync);
    return true;
}

void Window::SetVsync(bool on) {
    if (!context_) return;
    // Adaptive vsync where the driver has it, plain vsync otherwise.
    if (on && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!on) SDL_GL_SetSwapInterval(0);
}

// The context goes before the window it draws to. Clearing both handles lets the destructor run
// after an explicit Close without freeing anything twice. SDL's video stays up for the next Open.
void Window::Close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    context_ = nullptr;
    window_ = nullptr;
}

void Window::SwapBuffers() {
    if (window_) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

int Window::RefreshRate() const {
    constexpr int kUnknown = 60;
    if (!window_) return kUnknown;
    auto* w = static_cast<SDL_Window*>(window_);
    SDL_DisplayMode mode{};
    // SDL gives 0 for a rate it does not know, so an answer counts only above zero. The window's
    // own mode is asked first, then the current mode of its display.
    if (SDL_GetWindowDisplayMode(w, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    int display = SDL_GetWindowDisplayIndex(w);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return kUnknown;
}

bool Window::IsMinimized() const {
    return window_ && (SDL_GetWindowFlags(static_cast<SDL_Window*>(window_)) & SDL_WINDOW_MINIMIZED) != 0;
}

bool Window::IsFullscreen() const {
    // The desktop-fullscreen flag includes this bit, so both kinds of fullscreen answer true.
    return window_ && (SDL_GetWindowFlags(static_cast<SDL_Window*>(window_)) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetFullscreen(bool on) {
    if (window_)
        SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

WindowRect Window::Placement() const {
    WindowRect r;
    if (!window_) return r;
    SDL_GetWindowPosition(static_cast<SDL_Window*>(window_), &r.x, &r.y);
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &r.width, &r.height);
    return r;
}

std::vector<WindowRect> Window::DisplayBounds() {
    std::vector<WindowRect> out;
    std::string error;
    if (!VideoAvailable(error)) return out;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r{};
        // Falls back to the full bounds when the usable area cannot be had. A display that gives
        // neither is left out, so positions in the list need not match SDL's display indices.
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
        out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

void Window::DrawableSize(int& width, int& height) const {
    // Set first, so that a closed window gives 0 by 0 rather than the caller's old values.
    width = height = 0;
    if (window_) SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width, &height);
}

}  // namespace engine
