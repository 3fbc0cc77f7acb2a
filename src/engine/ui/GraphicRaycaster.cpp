/*
 * Finds which graphics of a canvas lie under a screen point. Enabled raycasters register
 * themselves in one shared list, which callers read through All(). Raycast passes the pointer
 * position to CollectHits, which walks the canvas's graphics from the end of the list and appends
 * a result for each one hit. A world-space canvas is tested with a ray from the main camera, other
 * canvases directly in screen coordinates.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
namespace {
std::vector<BaseRaycaster*>& Registry() {
    static std::vector<BaseRaycaster*> all;
    return all;
}
void Unregister(BaseRaycaster* r) {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), r), all.end());
}
}  // namespace

const std::vector<BaseRaycaster*>& BaseRaycaster::All() { return Registry(); }
// The search keeps a raycaster from being listed twice. All() exposes this same vector, so
// enabling or disabling one while looping over it invalidates the iterators.
void BaseRaycaster::OnEnable() {
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}
void BaseRaycaster::OnDisable() { Unregister(this); }
void BaseRaycaster::OnDestroy() { Unregister(this); }

bool ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) {
    return ScreenPointToRay(Camera::main(), screen, origin, direction);
}

bool ScreenPointToRay(const Camera* cam, Vec2 screen, Vec3& origin, Vec3& direction) {
    if (!cam || Screen::width() <= 0 || Screen::height() <= 0) return false;
    Transform& t = cam->transform();
    // Maps pixels to -1..1 across the screen: x = 600 on an 800 wide screen gives 0.5.
    float nx = screen.x / Screen::width() * 2 - 1, ny = screen.y / Screen::height() * 2 - 1;
    float aspect = static_cast<float>(Screen::width()) / Screen::height();
    if (cam->orthographic) {
        origin = t.position() + t.right() * (nx * cam->orthographicSize * aspect) +
                 t.up() * (ny * cam->orthographicSize);
        direction = t.forward();
        return true;
    }
    // The field of view is vertical, so half its tangent-based height scales y directly and x
    // needs the aspect ratio as well.
    float tanHalf = std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    origin = t.position();
    direction = glm::normalize(t.forward() + t.right() * (nx * tanHalf * aspect) + t.up() * (ny * tanHalf));
    return true;
}

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::eventCamera() { return Camera::main(); }

void GraphicRaycaster::Load(FieldReader& f) {
    ignoreReversedGraphics = f.Bool("ignoreReversedGraphics", ignoreReversedGraphics);
    f.Raw("blockingObjects");
}

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) {
    CollectHits(data.position, out);
}

void GraphicRaycaster::CollectHits(Vec2 screen, std::vector<RaycastResult>& out) {
    Canvas* c = canvas();
    if (!c || !c->IsActiveAndEnabled() || !c->DrawsOwnList()) return;
    bool world = c->IsWorldSpace();
    int sorting = c->EffectiveSortingOrder();
    Vec3 origin(screen, 0), dir(0, 0, 1);
    Camera* cam = world ? eventCamera() : nullptr;
    // Also turns away a missing camera, which is why `cam` can be used unchecked in the world
    // branch below.
    if (world && !ScreenPointToRay(cam, screen, origin, dir)) return;
    Mat4 toCanvas = world ? glm::inverse(c->CanvasToWorld()) : Mat4(1.0f);
    const auto& graphics = c->graphics();
    size_t first = out.size();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = it->graphic.Get();
        if (!g || !it->blocksRaycasts || !g->raycastTarget || !g->IsActiveAndEnabled() || g->IsDestroying())
            continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        Transform& t = g->transform();
        Vec3 fwd = t.forward();
        Vec3 hit(screen, 0);
        float distance = 0;
        if (world) {
            if (ignoreReversedGraphics && glm::dot(fwd, dir) <= 0) continue;
            // Meet the graphic's plane.
            Vec3 n = fwd, p = t.position();
            // Ray against plane: from z = 0 along +z, a plane at z = 5 gives distance 5. A graphic
            // seen edge-on has a denominator near zero and is skipped before the division; a
            // negative distance lies behind the origin.
            float denom = glm::dot(n, dir);
            if (std::abs(denom) < 1e-6f) continue;
            distance = glm::dot(p - origin, n) / denom;
            if (distance < 0) continue;
            if (distance > cam->farClip) continue;
            hit = origin + dir * distance;
        } else if (ignoreReversedGraphics && fwd.z <= 0) {
            continue;
        }
        // The clip rect is in canvas space, so a world hit is brought there first; for a screen
        // canvas the matrix is the identity.
        if (it->clipped && !it->clip.Contains(Vec2(toCanvas * Vec4(hit, 1)))) continue;
        Vec2 local = Vec2(t.worldToLocalMatrix() * Vec4(hit, 1));
        if (!world && !rt->ScreenPointToLocal(screen, local)) continue;
        if (!rt->rect().Contains(local) || !g->RaycastLocal(local)) continue;
        RaycastResult r;
        r.gameObject = &g->gameObject();
        r.module = this;
        r.distance = distance;
        r.screenPosition = screen;
        r.worldPosition = hit;
        r.depth = it->depth;
        r.sortingOrder = sorting;
        r.worldSpace = world;
        out.push_back(r);
    }
    // `out` may hold hits from other raycasters, so numbering restarts at this call's first: with
    // 3 results already present, the new ones get 0, 1 and so on.
    for (size_t i = first; i < out.size(); ++i) out[i].index = static_cast<int>(i - first);
}

}  // namespace engine::ui
