#pragma once
// GLSL sources of the GL backend. Written once for GLSL 3.30 core and GLSL ES 3.00: only the version line
// (and a precision line for ES) differs, and no desktop-only feature is used.

#include <string>

namespace engine::gl {

enum class Program : int {
    Mesh = 0,
    Still,
    Hologram,
    Sky,
    SkyCopy,
    SkyBake,
    SkyCube,
    Dynamic,
    Canvas,
    CanvasTextured,
    CanvasGlyph,
    Stretch,
    Count
};

// The full vertex and fragment source for a program on this platform.
std::string VertexSource(Program p, bool gles);
std::string FragmentSource(Program p, bool gles);

}  // namespace engine::gl
