#pragma once
// CanvasScaler: the scale of an overlay canvas. "Scale with screen size" blends the width and height
// ratios to the reference resolution in log space (0 = match width, 1 = match height), so the UI keeps
// its proportions on every screen; "constant pixel size" uses a fixed factor.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine::ui {

enum class ScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler : public Component {
public:
    std::string TypeName() const override { return "CanvasScaler"; }
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{750, 1334};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;
    // This canvas's own room, kept beside the one every canvas keeps under a larger interface scale (for
    // dialogs laid out for more than that room).
    Vec2 keepAtLeast{0};

    // The factor for a screen of this size, times the player's interface scale when scaled with the screen.
    float ComputeScale(int screenWidth, int screenHeight) const;
    // The same without the player's interface scale.
    float BaseScale(int screenWidth, int screenHeight) const;
    // The player's interface scale for every canvas that scales with the screen (clamped to 0.5 - 2). A
    // larger scale never makes a canvas smaller than `keepAtLeast` units on either axis (nor smaller than
    // it is at 1), so that what is laid out for that room keeps fitting on the screen.
    static void SetUserScale(float scale, Vec2 keepAtLeast = Vec2(0));
    static float UserScale();
    void Load(FieldReader& fields) override;
};

}  // namespace engine::ui
