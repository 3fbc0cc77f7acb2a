#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldReader.h"

namespace engine::ui {
namespace {
float userScale = 1.0f;
}

void CanvasScaler::SetUserScale(float scale) {
    userScale = std::isfinite(scale) ? std::clamp(scale, 0.5f, 2.0f) : 1.0f;
}

float CanvasScaler::UserScale() { return userScale; }

float CanvasScaler::ComputeScale(int w, int h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    float rx = w / referenceResolution.x, ry = h / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(rx, ry) * userScale;
        case ScreenMatchMode::Shrink: return std::max(rx, ry) * userScale;
        default: {
            float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            return std::pow(2.0f, std::log2(rx) * (1 - m) + std::log2(ry) * m) * userScale;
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
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        f.BadValue("referenceResolution", "must be positive");
        referenceResolution = Vec2(750, 1334);
    }
}

}  // namespace engine::ui
