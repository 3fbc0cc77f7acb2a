/*
 * Holds the process-wide canvas sources and the current renderer, and implements a null renderer
 * that builds and counts the render list without drawing.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RenderList.h"

namespace engine {
namespace {
// A function-local static is built on first use, so setters work even during static
// initialisation.
Renderer::CanvasSource& Source() {
    static Renderer::CanvasSource s;
    return s;
}
Renderer::CanvasPointerSource& PointerSource() {
    static Renderer::CanvasPointerSource s;
    return s;
}
Renderer*& CurrentRenderer() {
    static Renderer* r = nullptr;
    return r;
}
}  // namespace

void Renderer::SetCanvasSource(CanvasSource source) { Source() = std::move(source); }
const Renderer::CanvasSource& Renderer::canvasSource() { return Source(); }
void Renderer::SetCanvasPointerSource(CanvasPointerSource source) { PointerSource() = std::move(source); }
const Renderer::CanvasPointerSource& Renderer::canvasPointerSource() { return PointerSource(); }
Renderer* Renderer::Current() { return CurrentRenderer(); }
// Stores a plain pointer without ownership, so it has to be replaced or cleared before that
// renderer is destroyed.
void Renderer::SetCurrent(Renderer* r) { CurrentRenderer() = r; }

NullRenderer::NullRenderer() : list_(std::make_unique<RenderList>()) {}
NullRenderer::~NullRenderer() = default;

void NullRenderer::RenderFrame(int width, int height) {
    // Reset first, so an empty target reports zeros instead of the previous frame's counts.
    stats_ = RenderStats{};
    if (width <= 0 || height <= 0) return;
    list_->Build(width, height);
    list_->CountInto(stats_);
    stats_.drawCalls = list_->meshDrawCalls();
}

}  // namespace engine
