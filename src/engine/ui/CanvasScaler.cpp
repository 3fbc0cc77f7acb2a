/*
 * Works out how many screen pixels one canvas unit covers. ComputeScale takes the factor from
 * BaseScale and applies the player's scale, which is held in file-level state shared by every
 * scaler. Constant pixel size skips the player's scale.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldReader.h"

namespace engine::ui {
namespace {
float userScale = 1.0f;
Vec2 userKeep(0);

// `base` times the player's scale, held where the canvas would get smaller than the room to keep.
float WithUserScale(float base, int w, int h, Vec2 own) {
    // Each axis keeps the larger of the shared room and the canvas's own.
    float s = base * userScale;
    const Vec2 keep(std::max(userKeep.x, own.x), std::max(userKeep.y, own.y));
    // The limit applies only to enlargement and never goes below base. On 750 x 1334 with base 1,
    // player scale 1.5 and room 600 x 1000, the ratios are 1.25 and 1.334, so s drops to 1.25 and
    // the canvas stays 600 wide.
    if (userScale > 1.0f && keep.x > 0 && keep.y > 0)
        s = std::min(s, std::max(base, std::min(w / keep.x, h / keep.y)));
    return s;
}
}  // namespace

void CanvasScaler::SetUserScale(float scale, Vec2 keepAtLeast) {
    // Checked for finiteness first, because clamp would let a NaN through.
    userScale = std::isfinite(scale) ? std::clamp(scale, 0.5f, 2.0f) : 1.0f;
    userKeep = Vec2(std::isfinite(keepAtLeast.x) ? std::max(0.0f, keepAtLeast.x) : 0.0f,
                    std::isfinite(keepAtLeast.y) ? std::max(0.0f, keepAtLeast.y) : 0.0f);
}

float CanvasScaler::UserScale() { return userScale; }

float CanvasScaler::ComputeScale(int w, int h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    return WithUserScale(BaseScale(w, h), w, h, keepAtLeast);
}

float CanvasScaler::BaseScale(int w, int h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    float rx = w / referenceResolution.x, ry = h / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(rx, ry);
        case ScreenMatchMode::Shrink: return std::max(rx, ry);
        default: {
            float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // Averaging logarithms treats doubling and halving as equal and opposite: ratios 2 and
            // 0.5 at m = 0.5 give 1, where a plain mean gives 1.25.
            return std::pow(2.0f, std::log2(rx) * (1 - m) + std::log2(ry) * m);
        }
    }
}

void CanvasScaler::Load(FieldReader& f) {
    std::string mode = f.String("uiScaleMode", "ScaleWithScreenSize");
    uiScaleMode = mode == "ConstantPixelSize" ? ScaleMode::ConstantPixelSize : ScaleMode::ScaleWithScreenSize;
    referenceResolution = f.Vector2("referenceResolution", referenceResolution);
    std::string match = f.String("screenMatchMode", "MatchWidthOrHeight");
    screenMatchMode = match == "Expand"   ? ScreenMatchMode::Expand
                      : match == "Shrink" ? ScreenMatchMode::Shrink
                                          : ScreenMatchMode::MatchWidthOrHeight;
    matchWidthOrHeight = f.Float("matchWidthOrHeight", matchWidthOrHeight);
    scaleFactor = f.Float("scaleFactor", scaleFactor);
    // One bad axis replaces both, so the pair keeps a sensible proportion.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        f.BadValue("referenceResolution", "must be positive");
        referenceResolution = Vec2(750, 1334);
    }
}

}  // namespace engine::ui
