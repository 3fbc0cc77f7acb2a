/*
 * Turns a sprite, a colour and the border or fill settings into quads or a triangle fan in the
 * rect's local units. Setters store a value and mark the geometry dirty; BuildMesh does the work
 * later, when Graphic rebuilds its cached mesh, and picks a builder by image type. Sprite pixel
 * sizes come from a resolver plugged in from outside, and one observer hears of sprite changes;
 * both are static state shared by all images.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"

namespace engine::ui {
namespace {
// Held in a function-local static, so it is constructed on first use and can be set even from
// another file's static initialiser.
Image::SpriteSizeFn& Resolver() {
    static Image::SpriteSizeFn fn;
    return fn;
}
constexpr float kPi = 3.14159265358979f;
// Not owned: whoever registers an observer must keep it alive until it is replaced or set to null.
ImageSpriteObserver* observer = nullptr;
}  // namespace

void Image::SetSpriteObserver(ImageSpriteObserver* o) { observer = o; }

void Image::SetSpriteSizeResolver(SpriteSizeFn fn) { Resolver() = std::move(fn); }

Vec2 Image::SpriteSize(const Asset* sprite) {
    if (!sprite || !Resolver()) return Vec2(0);
    return Resolver()(*sprite);
}

// The path is kept even when loading fails, so spritePath() still tells what was asked for while
// sprite() is null.
void Image::SetSprite(const std::string& path) {
    spritePath_ = path;
    if (path.empty()) {
        // The typed empty pointer picks the other overload, which clears the path and tells the
        // observer; returning here keeps that to one notification.
        SetSprite(std::shared_ptr<Asset>());
        return;
    }
    auto asset = AssetStore::Load(path, AssetKind::Sprite);
    if (!asset) Log::Warning("Image: missing sprite " + path);
    sprite_ = std::move(asset);
    SetVerticesDirty();
    // Told last, so the observer sees the new sprite and path together.
    if (observer) observer->SpriteChanged(*this);
}

void Image::SetSprite(std::shared_ptr<Asset> sprite) {
    sprite_ = std::move(sprite);
    if (sprite_)
        spritePath_ = sprite_->path();
    else
        spritePath_.clear();
    SetVerticesDirty();
    if (observer) observer->SpriteChanged(*this);
}

void Image::SetNativeSize() {
    Vec2 px = SpriteSize(sprite_.get());
    RectTransform* rt = rectTransform();
    if (!rt || px.x <= 0 || px.y <= 0) return;
    // Bringing the anchors together first makes the size delta the whole size, instead of an
    // amount on top of a stretched anchor span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(px);
}

void Image::SetType(ImageType t) {
    type_ = t;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod m) {
    fillMethod_ = m;
    SetVerticesDirty();
}
void Image::SetFillOrigin(int o) {
    fillOrigin_ = o;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool cw) {
    fillClockwise_ = cw;
    SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
    if (!(amount >= 0)) amount = 0;  // NaN too
    amount = std::min(amount, 1.0f);
    // Setting the same amount again, as a per-frame progress update may do, costs no rebuild.
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    SetVerticesDirty();
}
void Image::SetBorder(Vec4 b) {
    border_ = glm::max(b, Vec4(0));
    SetVerticesDirty();
}

void Image::BuildMesh(const Rect& r, std::vector<MeshPart>& parts) {
    if (r.width <= 0 || r.height <= 0) return;
    MeshPart part;
    part.sprite = sprite_.get();
    switch (type_) {
        case ImageType::Sliced: BuildSliced(r, part); break;
        case ImageType::Filled: BuildFilled(r, part); break;
        default: AddQuad(part, r.min(), r.max(), Vec2(0), Vec2(1), color()); break;
    }
    // A builder may add nothing, as BuildFilled does at amount 0; no empty part reaches the canvas
    // then.
    if (!part.vertices.empty()) parts.push_back(std::move(part));
}

// Cuts rect and sprite at the border lines into a 3 × 3 grid: corners keep their size, edges
// stretch one way and the centre both ways. Without a sprite size the border cannot be turned into
// uv (it is divided by the pixels), so one plain quad is drawn.
void Image::BuildSliced(const Rect& r, MeshPart& part) const {
    Vec2 px = SpriteSize(sprite_.get());
    if (px.x <= 0 || px.y <= 0 || border_ == Vec4(0)) {
        AddQuad(part, r.min(), r.max(), Vec2(0), Vec2(1), color());
        return;
    }
    // Borders shrink together when the rect is smaller than they are.
    float l = border_.x, b = border_.y, rt = border_.z, t = border_.w;
    // With left and right borders of 30 in a rect 40 wide, sx is 40 / 60 and each side becomes 20.
    // The uv cuts below stay unscaled, so the corners are squeezed, not cropped.
    float sx = (l + rt) > r.width ? r.width / (l + rt) : 1.0f;
    float sy = (b + t) > r.height ? r.height / (b + t) : 1.0f;
    float xs[4] = {r.x, r.x + l * sx, r.xMax() - rt * sx, r.xMax()};
    float ys[4] = {r.y, r.y + b * sy, r.yMax() - t * sy, r.yMax()};
    float us[4] = {0, l / px.x, 1 - rt / px.x, 1};
    // v = 0 at the top row: bottom edge is v = 1.
    float vs[4] = {1, 1 - b / px.y, t / px.y, 0};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Skips cells with no area, such as the middle column once the borders have shrunk to
            // meet, or the row of a zero border.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            // vs falls as j rises, so the cell's upper edge, j + 1, supplies the smaller v.
            AddQuad(part, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j]},
                    color());
        }
}

void Image::BuildFilled(const Rect& r, MeshPart& part) const {
    float f = fillAmount_;
    if (f <= 0) return;
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
        Vec2 lo = r.min(), hi = r.max();
        Vec2 uvLo(0), uvHi(1);  // uv in "lower-left = (0,0)" terms, flipped to top-row v below
        float size = r.size()[axis];
        // Rect and uv are cut by the same share, so the sprite is uncovered rather than squeezed.
        // At amount 0.25 and width 200, origin 0 keeps the left 50 units with u 0..0.25, and
        // origin 1 the right 50 with u 0.75..1.
        if (fillOrigin_ == 1) {
            lo[axis] = hi[axis] - size * f;
            uvLo[axis] = 1 - f;
        } else {
            hi[axis] = lo[axis] + size * f;
            uvHi[axis] = f;
        }
        AddQuad(part, lo, hi, {uvLo.x, 1 - uvHi.y}, {uvHi.x, 1 - uvLo.y}, color());
        return;
    }
    // A full radial fill is the plain rectangle, and as a quad the canvas can still cut it at clip
    // edges, which the fan below gives up.
    if (f >= 1) {
        AddQuad(part, r.min(), r.max(), Vec2(0), Vec2(1), color());
        return;
    }
    // Radial: a fan from the centre over the swept angle, measured in the rect's normalised square so
    // that the covered share follows the fill amount whatever the aspect.
    part.quads = false;
    Vec2 c = r.center();
    Vec2 half = r.size() * 0.5f;
    float startAngles[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    float start = startAngles[std::clamp(fillOrigin_, 0, 3)];
    float dir = fillClockwise_ ? -1.0f : 1.0f;
    float sweep = f * 2 * kPi;
    // Dividing by the larger component pushes the direction out to the edge of the unit square,
    // and `half` scales that to the rect. At 30 degrees (0.87, 0.5) becomes (1, 0.58), which in a
    // 200 × 100 rect is 100 right and 29 up from the centre.
    auto edgePoint = [&](float a) {
        Vec2 d(std::cos(a), std::sin(a));
        float m = std::max(std::abs(d.x), std::abs(d.y));
        return c + d / m * half;
    };
    std::vector<float> angles{0};
    // Each corner inside the sweep needs its own rim point, or a triangle would cut straight
    // across it. Half a clockwise fill from the bottom passes the corners at pi/4 and 3pi/4,
    // giving rim angles 0, pi/4, 3pi/4 and pi, hence three triangles.
    for (float ca : {kPi / 4, 3 * kPi / 4, -3 * kPi / 4, -kPi / 4}) {
        // Distance from start along the sweep direction, 0..2pi.
        float rel = std::fmod((ca - start) * dir + 4 * kPi, 2 * kPi);
        if (rel > 0 && rel < sweep) angles.push_back(rel);
    }
    angles.push_back(sweep);
    // The corners are listed in a fixed order, whatever the start and direction, but the fan joins
    // neighbours in the list.
    std::sort(angles.begin(), angles.end());
    auto uvOf = [&](Vec2 p) { return Vec2((p.x - r.x) / r.width, 1 - (p.y - r.y) / r.height); };
    part.vertices.push_back({c, uvOf(c), color()});
    for (float rel : angles) {
        Vec2 p = edgePoint(start + dir * rel);
        part.vertices.push_back({p, uvOf(p), color()});
    }
    for (uint32_t i = 1; i + 1 < part.vertices.size(); ++i) {
        part.indices.push_back(0);
        part.indices.push_back(i);
        part.indices.push_back(i + 1);
    }
}

void Image::Load(FieldReader& f) {
    Graphic::Load(f);
    if (f.Has("sprite")) SetSprite(f.String("sprite"));
    // "type" names the component itself in a prefab, so the image kind has a key of its own.
    std::string t = f.String("imageType", "Simple");
    type_ = t == "Sliced" ? ImageType::Sliced : t == "Filled" ? ImageType::Filled : ImageType::Simple;
    if (t != "Simple" && t != "Sliced" && t != "Filled" && t != "Tiled")
        f.BadValue("imageType", "unknown image type");
    std::string m = f.String("fillMethod", "Radial360");
    fillMethod_ = m == "Horizontal" ? FillMethod::Horizontal
                  : m == "Vertical" ? FillMethod::Vertical
                                    : FillMethod::Radial360;
    fillOrigin_ = f.Int("fillOrigin", fillOrigin_);
    fillClockwise_ = f.Bool("fillClockwise", fillClockwise_);
    SetFillAmount(f.Float("fillAmount", fillAmount_));
    // SetBorder marks the geometry dirty unconditionally, which also covers the fields written
    // directly above.
    SetBorder(f.Vector4("border", border_));
}

}  // namespace engine::ui
