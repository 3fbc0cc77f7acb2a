#include "engine/render/Renderer.h"

#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {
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
void Renderer::SetCurrent(Renderer* r) { CurrentRenderer() = r; }

void NullRenderer::RenderFrame(int, int) {
    stats_ = RenderStats{};
    stats_.meshRenderers = static_cast<int>(MeshRenderer::All().size());
}

}  // namespace engine
