#pragma once
// SdlLibrary: SDL2 is loaded when the game first opens a window or a sound device, not with the executable,
// so that a headless run never maps it nor the display, sound and bus libraries it pulls in. Include this
// instead of <SDL.h>: the SDL functions the engine calls go through a table filled from the library once
// it is loaded (Load), and call sites read as plain SDL. On Android SDL hosts the activity and is linked
// as usual.

#include <SDL.h>

#include <string>

namespace engine::sdl {

// Loads SDL2 (once a process; SW_SDL_LIBRARY names another file). False with a one-line reason when it is
// missing or lacks a function the engine needs; nothing is left half loaded.
bool Load(std::string& error);
// True once Load succeeded: SDL may be called.
bool Loaded();

}  // namespace engine::sdl

#if !defined(__ANDROID__)
#define SW_SDL_FUNCTIONS(X)          \
    X(SDL_CreateWindow)              \
    X(SDL_DestroyWindow)             \
    X(SDL_DisableScreenSaver)        \
    X(SDL_EnableScreenSaver)         \
    X(SDL_GL_CreateContext)          \
    X(SDL_GL_DeleteContext)          \
    X(SDL_GL_GetCurrentWindow)       \
    X(SDL_GL_GetDrawableSize)        \
    X(SDL_GL_MakeCurrent)            \
    X(SDL_GL_SetAttribute)           \
    X(SDL_GL_SetSwapInterval)        \
    X(SDL_GL_SwapWindow)             \
    X(SDL_GameControllerClose)       \
    X(SDL_GameControllerGetAttached) \
    X(SDL_GameControllerOpen)        \
    X(SDL_GameControllerRumble)      \
    X(SDL_GetCurrentDisplayMode)     \
    X(SDL_GetCurrentVideoDriver)     \
    X(SDL_GetDisplayBounds)          \
    X(SDL_GetDisplayUsableBounds)    \
    X(SDL_GetError)                  \
    X(SDL_GetKeyName)                \
    X(SDL_GetNumVideoDisplays)       \
    X(SDL_GetWindowDisplayIndex)     \
    X(SDL_GetWindowDisplayMode)      \
    X(SDL_GetWindowFlags)            \
    X(SDL_GetWindowPosition)         \
    X(SDL_GetWindowSize)             \
    X(SDL_InitSubSystem)             \
    X(SDL_IsGameController)          \
    X(SDL_IsScreenSaverEnabled)      \
    X(SDL_LoadFunction)              \
    X(SDL_LoadObject)                \
    X(SDL_NumJoysticks)              \
    X(SDL_PollEvent)                 \
    X(SDL_PushEvent)                 \
    X(SDL_QuitSubSystem)             \
    X(SDL_RWFromFile)                \
    X(SDL_SetWindowFullscreen)       \
    X(SDL_UnloadObject)              \
    X(SDL_WasInit)                   \
    X(SDL_free)                      \
    X(SDL_getenv)

namespace engine::sdl {
// Each entry point's type, taken before the names below stand for the table.
#define SW_SDL_POINTER(name)            \
    using t_##name = decltype(&::name); \
    extern t_##name p_##name;
SW_SDL_FUNCTIONS(SW_SDL_POINTER)
#undef SW_SDL_POINTER
}  // namespace engine::sdl

#define SDL_CreateWindow ::engine::sdl::p_SDL_CreateWindow
#define SDL_DestroyWindow ::engine::sdl::p_SDL_DestroyWindow
#define SDL_DisableScreenSaver ::engine::sdl::p_SDL_DisableScreenSaver
#define SDL_EnableScreenSaver ::engine::sdl::p_SDL_EnableScreenSaver
#define SDL_GL_CreateContext ::engine::sdl::p_SDL_GL_CreateContext
#define SDL_GL_DeleteContext ::engine::sdl::p_SDL_GL_DeleteContext
#define SDL_GL_GetCurrentWindow ::engine::sdl::p_SDL_GL_GetCurrentWindow
#define SDL_GL_GetDrawableSize ::engine::sdl::p_SDL_GL_GetDrawableSize
#define SDL_GL_MakeCurrent ::engine::sdl::p_SDL_GL_MakeCurrent
#define SDL_GL_SetAttribute ::engine::sdl::p_SDL_GL_SetAttribute
#define SDL_GL_SetSwapInterval ::engine::sdl::p_SDL_GL_SetSwapInterval
#define SDL_GL_SwapWindow ::engine::sdl::p_SDL_GL_SwapWindow
#define SDL_GameControllerClose ::engine::sdl::p_SDL_GameControllerClose
#define SDL_GameControllerGetAttached ::engine::sdl::p_SDL_GameControllerGetAttached
#define SDL_GameControllerOpen ::engine::sdl::p_SDL_GameControllerOpen
#define SDL_GameControllerRumble ::engine::sdl::p_SDL_GameControllerRumble
#define SDL_GetCurrentDisplayMode ::engine::sdl::p_SDL_GetCurrentDisplayMode
#define SDL_GetCurrentVideoDriver ::engine::sdl::p_SDL_GetCurrentVideoDriver
#define SDL_GetDisplayBounds ::engine::sdl::p_SDL_GetDisplayBounds
#define SDL_GetDisplayUsableBounds ::engine::sdl::p_SDL_GetDisplayUsableBounds
#define SDL_GetError ::engine::sdl::p_SDL_GetError
#define SDL_GetKeyName ::engine::sdl::p_SDL_GetKeyName
#define SDL_GetNumVideoDisplays ::engine::sdl::p_SDL_GetNumVideoDisplays
#define SDL_GetWindowDisplayIndex ::engine::sdl::p_SDL_GetWindowDisplayIndex
#define SDL_GetWindowDisplayMode ::engine::sdl::p_SDL_GetWindowDisplayMode
#define SDL_GetWindowFlags ::engine::sdl::p_SDL_GetWindowFlags
#define SDL_GetWindowPosition ::engine::sdl::p_SDL_GetWindowPosition
#define SDL_GetWindowSize ::engine::sdl::p_SDL_GetWindowSize
#define SDL_InitSubSystem ::engine::sdl::p_SDL_InitSubSystem
#define SDL_IsGameController ::engine::sdl::p_SDL_IsGameController
#define SDL_IsScreenSaverEnabled ::engine::sdl::p_SDL_IsScreenSaverEnabled
#define SDL_LoadFunction ::engine::sdl::p_SDL_LoadFunction
#define SDL_LoadObject ::engine::sdl::p_SDL_LoadObject
#define SDL_NumJoysticks ::engine::sdl::p_SDL_NumJoysticks
#define SDL_PollEvent ::engine::sdl::p_SDL_PollEvent
#define SDL_PushEvent ::engine::sdl::p_SDL_PushEvent
#define SDL_QuitSubSystem ::engine::sdl::p_SDL_QuitSubSystem
#define SDL_RWFromFile ::engine::sdl::p_SDL_RWFromFile
#define SDL_SetWindowFullscreen ::engine::sdl::p_SDL_SetWindowFullscreen
#define SDL_UnloadObject ::engine::sdl::p_SDL_UnloadObject
#define SDL_WasInit ::engine::sdl::p_SDL_WasInit
#define SDL_free ::engine::sdl::p_SDL_free
#define SDL_getenv ::engine::sdl::p_SDL_getenv
#endif
