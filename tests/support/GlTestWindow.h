#pragma once
// A hidden OpenGL window with the GL renderer for the rendering tests of one suite, or the reason there is
// none (no display, no GL) so that the suite can say why it skips.

#include <cstdlib>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/window/Window.h"

// Opens the window and starts the renderer; returns "" on success, else the reason to skip.
inline std::string OpenGlTestWindow(const char* title, int width, int height, engine::Window*& window,
                                    engine::Renderer*& renderer) {
    std::string error;
    window = new engine::Window();
    engine::WindowOptions o;
    o.title = title;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.vsync = false;
    if (!window->Open(o, error)) {
        const char* display = std::getenv("DISPLAY");
        return "no OpenGL window (" + error + "); DISPLAY=" + (display ? display : "unset") +
               " — run under Xvfb to draw real frames";
    }
    renderer = engine::CreateGlRenderer().release();
    if (!renderer->Init()) return "the GL renderer could not start on this driver";
    return {};
}

inline void CloseGlTestWindow(engine::Window*& window, engine::Renderer*& renderer) {
    delete renderer;
    renderer = nullptr;
    delete window;
    window = nullptr;
}
