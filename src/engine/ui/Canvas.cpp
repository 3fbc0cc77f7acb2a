/*
 * Turns a tree of UI objects into a flat record of graphics and, on demand, into batched vertices
 * and indices. Rebuild clears the old result, sizes and lays out a root canvas, then has Visit
 * walk the tree depth first, recording each graphic with the clip, alpha and raycast flag it
 * inherits. The first drawList call after that replays those records through Emit, using the
 * toCanvas_ matrix Rebuild stored. A canvas that does not draw its own list ends up empty, because
 * the walk of a canvas above it picks up its graphics.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace engine::ui {
namespace {
// A function-local static is built on first use, so a canvas enabled during static initialisation
// still finds it ready.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}

// Does nothing when the canvas is absent, so disabling and then destroying may both call it.
void Unregister(Canvas* c) {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), c), all.end());
}

// Gives null for an object without a RectTransform, so a canvas on a plain transform is not seen
// as an ancestor.
Canvas* EnabledCanvas(const GameObject& go) {
    RectTransform* rt = RectTransform::Of(go);
    if (!rt) return nullptr;
    for (auto* c : rt->parts().canvases)
        if (c->enabled() && !c->IsDestroying()) return c;
    return nullptr;
}

// Takes all four corners because a rotation can make any of them the extreme one. A 2 x 1 rect at
// the origin turned by 90 degrees becomes x -1, y 0, width 1, height 2.
Rect Bounds(const Mat4& m, const Rect& r) {
    Vec2 lo(INFINITY), hi(-INFINITY);
    for (Vec2 p : {r.min(), Vec2(r.x, r.yMax()), r.max(), Vec2(r.xMax(), r.y)}) {
        Vec2 q = Vec2(m * Vec4(p, 0, 1));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The clip rectangles are compared exactly, and only when clipping is on; an unclipped command
// leaves them unset.
bool SameBatch(const UiDrawCommand& c, const MeshPart& p, bool clipped, const Rect& clip) {
    if (c.texture != p.texture || c.sprite != p.sprite || c.clip != clipped) return false;
    return !clipped ||
           (c.clipX == clip.x && c.clipY == clip.y && c.clipW == clip.width && c.clipH == clip.height);
}
}  // namespace

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

// Collects indices from this object upward, then reverses them. The second child of the first root
// gives {0, 1}; compared as vectors, a parent's key is a prefix of its child's and so sorts first.
std::vector<int> Canvas::HierarchyOrder() const {
    std::vector<int> key;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (t->parent()) {
            key.push_back(t->GetSiblingIndex());
        } else {
            // A root missing from the current scene gets the index roots.size(), which places it
            // after the listed ones.
            const auto& roots = Scene::Current().roots();
            auto it = std::find(roots.begin(), roots.end(), &t->gameObject());
            key.push_back(static_cast<int>(it - roots.begin()));
        }
    }
    std::reverse(key.begin(), key.end());
    return key;
}

// The search keeps a canvas from being listed twice. One that was disabled and enabled again goes
// to the end.
void Canvas::OnEnable() {
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}
void Canvas::OnDisable() { Unregister(this); }
void Canvas::OnDestroy() { Unregister(this); }

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (EnabledCanvas(t->gameObject())) return false;
    return true;
}

// Does not stop at the first match: each enabled canvas further up replaces the last, so the
// outermost one wins.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = EnabledCanvas(t->gameObject())) root = c;
    return root;
}

bool Canvas::DrawsOwnList() const { return overrideSorting || isRootCanvas(); }

// Climbs one enabled canvas at a time until one draws its own list. A plain canvas inside an
// overriding one of order 5 gets 5, whatever the root's order is.
int Canvas::EffectiveSortingOrder() {
    if (DrawsOwnList()) return sortingOrder;
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = EnabledCanvas(t->gameObject())) return c->EffectiveSortingOrder();
    return sortingOrder;
}

// Only the root's mode counts; a renderMode set on a nested canvas has no effect here.
bool Canvas::IsWorldSpace() { return rootCanvas()->renderMode == RenderMode::WorldSpace; }

Mat4 Canvas::CanvasToWorld() const {
    Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    if (root->renderMode != RenderMode::WorldSpace) return Mat4(1.0f);
    return root->transform().localToWorldMatrix();
}

// An absent mode means overlay, not the present value. An unknown one is passed to BadValue and
// leaves renderMode unchanged.
void Canvas::Load(FieldReader& f) {
    std::string mode = f.String("renderMode", "ScreenSpaceOverlay");
    if (mode == "WorldSpace")
        renderMode = RenderMode::WorldSpace;
    else if (mode == "ScreenSpaceOverlay" || mode == "ScreenSpaceCamera")  // camera mode drawn as overlay
        renderMode = RenderMode::ScreenSpaceOverlay;
    else
        f.BadValue("renderMode", "unknown mode '" + mode + "'");
    sortingOrder = f.Int("sortingOrder", sortingOrder);
    overrideSorting = f.Bool("overrideSorting", overrideSorting);
}

const CanvasDraw& Canvas::drawList() const {
    if (!drawBuilt_) const_cast<Canvas*>(this)->BuildDrawList();
    return draw_;
}

// The flag is set before the early return, so an inactive canvas is not tried again on each call.
// Graphics destroyed since Rebuild read null and are skipped.
void Canvas::BuildDrawList() {
    drawBuilt_ = true;
    if (!draw_.canvas) return;
    for (const CanvasGraphic& cg : graphics_)
        if (Graphic* g = cg.graphic.Get(); g && cg.drawn) Emit(*g, toCanvas_, cg.clipped, cg.clip, cg.alpha);
}

void Canvas::Rebuild() {
    // Cleared rather than replaced: the buffers keep their capacity from frame to frame.
    draw_.canvas = nullptr;
    draw_.vertices.clear();
    draw_.indices.clear();
    draw_.commands.clear();
    drawBuilt_ = false;
    graphics_.clear();
    // Leaves draw_.canvas null, which is how BuildDrawList knows there is nothing to build.
    if (!IsActiveAndEnabled() || !DrawsOwnList()) return;
    RectTransform* rt = GetComponent<RectTransform>();
    bool root = isRootCanvas();
    bool world = IsWorldSpace();
    // Only a root is sized and laid out here. A nested canvas with overrideSorting is walked with
    // its transforms as they stand.
    if (root && rt) {
        if (!world) {
            float s = 1.0f;
            if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
                s = scaler->ComputeScale(Screen::width(), Screen::height());
            SetScaleFactor(s);
            rt->drivenByCanvas = true;
            Transform& t = transform();
            // Only real changes touch the transform: the world matrices below it stay cached.
            if (t.rotation() != Quat(1, 0, 0, 0)) t.SetRotation(Quat(1, 0, 0, 0));
            // Divides out the parent's scale so that the world scale comes to s: with s = 3 under
            // a parent scaled by 2, the local scale is 1.5. A zero parent scale counts as 1 to
            // avoid dividing by zero.
            Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3(1);
            Vec3 local(s / (parentScale.x != 0 ? parentScale.x : 1),
                       s / (parentScale.y != 0 ? parentScale.y : 1),
                       1.0f / (parentScale.z != 0 ? parentScale.z : 1));
            if (t.localScale() != local) t.SetLocalScale(local);
            Vec3 centre(Screen::width() * 0.5f, Screen::height() * 0.5f, 0);
            if (t.position() != centre) t.SetPosition(centre);
            // With both anchors at one point the size delta is the whole size. A 1080 x 1920
            // screen at s = 1.5 gives 720 x 1280 units, which the scale brings back to screen
            // pixels.
            if (rt->anchorMin() != rt->anchorMax()) rt->SetAnchors(Vec2(0.5f), Vec2(0.5f));
            rt->SetPivot(Vec2(0.5f));
            rt->SetSizeDelta(Vec2(Screen::width() / s, Screen::height() / s));
        }
        LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
        rt->Apply();
    }
    draw_.canvas = this;
    draw_.sortOrder = sortingOrder;
    draw_.worldSpace = world;
    draw_.model = CanvasToWorld();
    draw_.screenWidth = Screen::width();
    draw_.screenHeight = Screen::height();
    toCanvas_ = world ? glm::inverse(draw_.model) : Mat4(1.0f);
    const Mat4& toCanvas = toCanvas_;
    // Starts from the groups above this object, which matters for a nested canvas. Asking from the
    // parent keeps this object's own groups from counting twice, since Visit applies them.
    float alpha = 1.0f;
    bool blocks = true;
    if (Transform* p = transform().parent()) {
        alpha = CanvasGroup::GroupAlpha(p->gameObject());
        blocks = CanvasGroup::BlocksRaycasts(p->gameObject());
    }
    int depth = 0;
    Visit(gameObject(), toCanvas, false, Rect{}, alpha, blocks, depth);
}

// Clip, alpha and blocks are passed by value, so a change reaches the children but not the
// siblings. Depth is a reference and counts on through the whole walk; a parent comes before its
// children, and later siblings draw over earlier ones.
void Canvas::Visit(GameObject& go, const Mat4& toCanvas, bool clipped, Rect clip, float alpha, bool blocks,
                   int& depth) {
    if (!go.activeInHierarchy()) return;
    RectTransform* rt = RectTransform::Of(go);
    if (rt) {
        const UiParts& parts = rt->parts();
        // This canvas's own object is exempt; otherwise an overriding canvas would end its walk at
        // once.
        if (&go != &gameObject())
            for (Canvas* c : parts.canvases)
                if (c->enabled() && !c->IsDestroying() && c->overrideSorting) return;  // draws its own list
        // A group that ignores its parents replaces the inherited values. Under an alpha of 0.5, a
        // group of 0.5 gives 0.25, or 0.5 when it ignores them.
        for (CanvasGroup* g : parts.groups) {
            if (!g->enabled() || g->IsDestroying()) continue;
            alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
            blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
        }
        Mask* mask =
            parts.mask && parts.mask->enabled() && !parts.mask->IsDestroying() ? parts.mask : nullptr;
        for (Graphic* g : parts.graphics) {
            if (!g->enabled() || g->IsDestroying()) continue;
            const bool drawn = !mask || mask->showMaskGraphic;
            // Recorded before the clip below is narrowed, so a mask limits its children and not
            // its own graphic. A hidden mask graphic is recorded too, with drawn false.
            graphics_.push_back(CanvasGraphic{g, depth++, clipped, clip, blocks, alpha, drawn});
            // The geometry (text layout included) is kept current every frame; the vertices wait until
            // the list is asked for.
            if (drawn) g->Mesh();
        }
        bool clips = mask != nullptr ||
                     (parts.rectMask && parts.rectMask->enabled() && !parts.rectMask->IsDestroying());
        // Clipping is by rectangle: a rotated mask clips to its bounding box in canvas space, and
        // nested clips intersect.
        if (clips) {
            Rect r = Bounds(toCanvas * go.transform().localToWorldMatrix(), rt->rect());
            clip = clipped ? Intersect(clip, r) : r;
            clipped = true;
        }
    } else if (go.GetComponent<CanvasGroup>()) {  // a kept look-up: most have none
        for (auto* g : go.GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
            blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
        }
    }
    for (Transform* child : go.transform().children())
        Visit(child->gameObject(), toCanvas, clipped, clip, alpha, blocks, depth);
}

// Appends one graphic to draw_, extending the last command where it can. Alpha is the inherited
// group value, multiplied into each vertex colour with the tint.
void Canvas::Emit(Graphic& g, const Mat4& toCanvas, bool clipped, const Rect& clip, float alpha) {
    const auto& parts = g.Mesh();
    if (parts.empty()) return;
    const Color tint = g.tint();
    // Fully transparent (a touch area): still hit-tested, but blending it would change no pixel, and over
    // the whole screen it costs a software rasteriser a millisecond a frame.
    if (tint.a * alpha <= 0.0f) return;
    Mat4 m = toCanvas * g.transform().localToWorldMatrix();
    if (clipped) {
        // Rows scrolled out of their viewport cost nothing more than this test.
        Rect b = Bounds(m, g.MeshBounds());
        if (b.xMax() <= clip.x || b.x >= clip.xMax() || b.yMax() <= clip.y || b.y >= clip.yMax()) return;
    }
    auto shade = [&](Color c) {
        c.r *= tint.r;
        c.g *= tint.g;
        c.b *= tint.b;
        c.a *= tint.a * alpha;
        return c;
    };
    // Cutting relies on the lower-left corner staying lower-left. A mirrored quad would have its
    // corners swapped and be dropped as empty, so rotated or flipped graphics take the other
    // branch.
    bool axisAligned = std::abs(m[0][1]) < 1e-6f && std::abs(m[1][0]) < 1e-6f && m[0][0] > 0 && m[1][1] > 0;
    for (const MeshPart& part : parts) {
        if (part.vertices.empty() || part.indices.empty()) continue;
        if (std::none_of(part.vertices.begin(), part.vertices.end(),
                         [](const UiVertex& v) { return v.color.a > 0.0f; }))
            continue;  // nothing to see, as above
        // Only the last command is a candidate for merging; joining an earlier one would change
        // the draw order.
        if (draw_.commands.empty() || !SameBatch(draw_.commands.back(), part, clipped, clip)) {
            UiDrawCommand cmd;
            cmd.texture = part.texture;
            cmd.sprite = part.sprite;
            cmd.firstIndex = static_cast<uint32_t>(draw_.indices.size());
            cmd.clip = clipped;
            if (clipped) {
                cmd.clipX = clip.x;
                cmd.clipY = clip.y;
                cmd.clipW = clip.width;
                cmd.clipH = clip.height;
            }
            draw_.commands.push_back(cmd);
        }
        UiDrawCommand& cmd = draw_.commands.back();
        size_t indexStart = draw_.indices.size();
        // Builds fresh indices instead of using the part's own, because dropped quads would shift
        // the numbering.
        if (clipped && part.quads && axisAligned) {
            // Cut each quad at the clip edges; quads wholly outside are dropped.
            for (size_t q = 0; q + 3 < part.vertices.size(); q += 4) {
                const UiVertex& a = part.vertices[q];      // lower-left
                const UiVertex& c = part.vertices[q + 2];  // upper-right
                Vec2 p0 = Vec2(m * Vec4(a.position, 0, 1)), p1 = Vec2(m * Vec4(c.position, 0, 1));
                Vec2 q0 = glm::max(p0, clip.min()), q1 = glm::min(p1, clip.max());
                if (q1.x <= q0.x || q1.y <= q0.y) continue;
                Vec2 span = p1 - p0;
                // Moves the uv in step with the cut. A quad from x 0 to 100 with u from 0 to 1,
                // cut at x = 25, starts at u = 0.25.
                auto lerpUv = [&](Vec2 p) {
                    Vec2 t((span.x != 0 ? (p.x - p0.x) / span.x : 0),
                           (span.y != 0 ? (p.y - p0.y) / span.y : 0));
                    // uv of lower-left is (a.uv), upper-right (c.uv)
                    return Vec2(a.uv.x + (c.uv.x - a.uv.x) * t.x, a.uv.y + (c.uv.y - a.uv.y) * t.y);
                };
                Color col = shade(a.color);
                auto base = static_cast<uint32_t>(draw_.vertices.size());
                draw_.vertices.push_back({q0, lerpUv(q0), col});
                draw_.vertices.push_back({{q0.x, q1.y}, lerpUv({q0.x, q1.y}), col});
                draw_.vertices.push_back({q1, lerpUv(q1), col});
                draw_.vertices.push_back({{q1.x, q0.y}, lerpUv({q1.x, q0.y}), col});
                for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) draw_.indices.push_back(base + i);
            }
        } else {
            // The part's indices count from its own first vertex, so base shifts them. A part that
            // is only partly outside is kept whole, and the command carries the clip rectangle.
            auto base = static_cast<uint32_t>(draw_.vertices.size());
            Vec2 lo(INFINITY), hi(-INFINITY);
            for (const UiVertex& v : part.vertices) {
                Vec2 p = Vec2(m * Vec4(v.position, 0, 1));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
                draw_.vertices.push_back({p, v.uv, shade(v.color)});
            }
            if (clipped && (hi.x <= clip.x || lo.x >= clip.xMax() || hi.y <= clip.y || lo.y >= clip.yMax())) {
                draw_.vertices.resize(base);  // wholly outside
            } else {
                for (uint32_t i : part.indices) draw_.indices.push_back(base + i);
            }
        }
        // Adds to the count, since the command may already hold earlier parts. Zero can only mean
        // a command begun for this part, as emptied ones are removed here each time.
        cmd.indexCount += static_cast<uint32_t>(draw_.indices.size() - indexStart);
        if (cmd.indexCount == 0) draw_.commands.pop_back();
    }
}

}  // namespace engine::ui
