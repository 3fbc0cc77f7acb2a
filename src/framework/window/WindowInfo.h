#pragma once
// WindowInfo: the per-window settings authored on every window asset: which canvas layer it lives on,
// its open and close animations, its mask, whether a tap outside closes it, and its group.

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

// The canvas a window lives on.
enum class WindowType : int32_t { Normal = 0, Modal = 1, Tips = 2, System = 3 };
// Used for opening and for closing.
enum class OpenAnimType : int32_t {
    None = 0,
    Position = 1,
    Scale = 2,
    Alpha = 3,
    ScaleAndAlpha = 4,
    Custom = 5
};
// A pooled mask is free (None) or lent to a window (Use).
enum class UIMaskState : int32_t { None = 0, Use = 1 };

const char* WindowTypeName(WindowType t);
const char* OpenAnimTypeName(OpenAnimType t);

class WindowInfo : public engine::Component {
public:
    std::string TypeName() const override { return "WindowInfo"; }

    WindowType windowType = WindowType::Normal;
    OpenAnimType openAnimType = OpenAnimType::None;
    OpenAnimType closeAnimType = OpenAnimType::None;
    float animTime = 0.3f;  // seconds, either animation
    bool closeOnEmpty = false;
    bool mask = false;
    engine::Vec3 defaultPos{0, 0, 0};  // off-screen end of Position animations
    engine::Vec3 openPos{0, 0, 0};     // on-screen end of Position animations
    int32_t group = 0;                 // 0: no mutual exclusion

    // Enumerations by name ("Modal", "ScaleAndAlpha") or number; bad values keep the default, logged.
    void Load(engine::FieldReader& fields) override;
};
