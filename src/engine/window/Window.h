#pragma once
// Window: the SDL window with its OpenGL 3.3 core context (GLES 3.0 on Android), vsync and the drawable
// size. One per process.

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct WindowOptions {
    std::string title = "Window";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    // Hidden windows serve rendering tests and screenshots without flashing on the desktop.
    bool hidden = false;
    // An OpenGL ES 3.0 context instead of desktop GL 3.3 core (always on Android; on the desktop it lets
    // tests prove that the shaders build for phones).
    bool gles = false;
    // Where the window's top-left corner goes, in desktop coordinates; none: centred.
    std::optional<int> x, y;
    // Fullscreen on the desktop's own resolution.
    bool fullscreen = false;
};

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with a one-line reason in `error` (no display, no GL 3.3) and nothing left open.
    bool Open(const WindowOptions& options, std::string& error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    void SwapBuffers();
    // Swaps wait for the display's refresh (adaptive where the driver has it), or not at all.
    void SetVsync(bool on);
    // Pixels of the GL drawable (differs from the window size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    // The refresh rate of the display the window is on, in Hz; 60 when the system does not say.
    int RefreshRate() const;
    // Minimised to the task bar (nothing of it can be seen).
    bool IsMinimized() const;

    bool IsFullscreen() const;
    void SetFullscreen(bool on);
    // Position and size of the window on the desktop (window units, not drawable pixels).
    WindowRect Placement() const;
    // The usable area of each display (without panels and docks); empty without video.
    static std::vector<WindowRect> DisplayBounds();

    // SDL is initialised (video) once per process and kept; this tells whether a display can be had.
    static bool VideoAvailable(std::string& error);

private:
    void* window_ = nullptr;   // SDL_Window*
    void* context_ = nullptr;  // SDL_GLContext
};

}  // namespace engine
