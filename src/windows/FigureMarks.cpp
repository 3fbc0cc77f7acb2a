/*
 * Draws the shape of its material above each stack of figures in the world, as images on a screen
 * overlay canvas that is kept across scene loads. Each LateUpdate walks the stacks, projects a
 * point above the top figure to the screen, places a pooled image there and then switches off the
 * images left over. Sprites are cached per material and images reused from frame to frame. Until
 * Create has run, Current returns null.
 */
#include "windows/FigureMarks.h"

#include "engine/assets/AssetStore.h"
#include "engine/platform/Screen.h"
#include "engine/render/Projection.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "framework/lang/AccessMgr.h"
#include "framework/refdata/EnumNames.h"
#include "model/facility/FacilityRules.h"
#include "world/FigureStacks.h"

namespace {
constexpr const char* kMarkPrefix = "Atlas/UI/Marks/";
engine::Ref<FigureMarks> current;
}  // namespace

FigureMarks* FigureMarks::Current() { return current.Get(); }

FigureMarks* FigureMarks::Create() {
    if (FigureMarks* m = current.Get()) return m;
    engine::Scene& scene = engine::Scene::Current();
    engine::GameObject* go = scene.CreateObject("FigureMarks");
    scene.DontDestroyOnLoad(go);
    go->AddComponent<engine::ui::RectTransform>();
    auto* canvas = go->AddComponent<engine::ui::Canvas>();
    canvas->renderMode = engine::ui::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kSortOrder;
    auto* scaler = go->AddComponent<engine::ui::CanvasScaler>();
    scaler->referenceResolution = engine::Vec2(750, 1334);
    scaler->matchWidthOrHeight = 0.5f;
    FigureMarks* marks = go->AddComponent<FigureMarks>();
    current = marks;
    return marks;
}

void FigureMarks::OnDestroy() {
    // Cleared only by the registered instance, so that the end of another one does not unregister
    // it.
    if (current.Get() == this) current = nullptr;
}

// A null result is cached too, so a currency that is no material, or a sprite that did not load,
// is not tried again every frame.
std::shared_ptr<engine::Asset> FigureMarks::SpriteOf(EnumCurrencyType material) {
    auto it = sprites_.find(material);
    if (it != sprites_.end()) return it->second;
    std::shared_ptr<engine::Asset> sprite;
    if (FacilityRules::IsMaterial(material))
        sprite = engine::AssetStore::Load(kMarkPrefix + EnumName(material), engine::AssetKind::Sprite);
    sprites_[material] = sprite;
    return sprite;
}

// Grows the pool until slot i exists. An existing slot is not refilled if its image is gone, so
// callers must check for null.
engine::ui::Image* FigureMarks::MarkAt(size_t i) {
    while (marks_.size() <= i) {
        engine::GameObject* go = engine::Scene::Current().CreateObject("Mark", &transform());
        go->SetLayer(gameObject().layer());
        auto* rt = go->AddComponent<engine::ui::RectTransform>();
        rt->SetAnchors(engine::Vec2(0.5f), engine::Vec2(0.5f));
        rt->SetSizeDelta(engine::Vec2(kSize));
        auto* img = go->AddComponent<engine::ui::Image>();
        img->raycastTarget = false;
        marks_.emplace_back(img);
    }
    return marks_[i].Get();
}

void FigureMarks::LateUpdate() {
    size_t used = 0;
    engine::Camera* cam = engine::Camera::main();
    const int sw = engine::Screen::width(), sh = engine::Screen::height();
    auto* scaler = gameObject().GetComponent<engine::ui::CanvasScaler>();
    float k = scaler ? scaler->ComputeScale(sw, sh) : 1.0f;
    // Negated so that NaN is caught along with zero and negatives; k is a divisor below.
    if (!(k > 0)) k = 1.0f;
    if (AccessMgr::Instance().ColourMarks() && cam && sw > 0 && sh > 0) {
        FigureStacks::ForEachShown([&](engine::Transform& top, EnumCurrencyType material) {
            std::shared_ptr<engine::Asset> sprite = SpriteOf(material);
            if (!sprite) return;
            const engine::Vec3 world = top.position() + engine::Vec3(0.0f, kAbove, 0.0f);
            const engine::Vec3 s = engine::WorldToScreenPoint(*cam, world, engine::Vec2(sw, sh));
            // Drops points not beyond the near plane or more than one mark size off screen: at k =
            // 2 the margin is 40 * 2 = 80 pixels. This comes before MarkAt, so the slots in use
            // stay contiguous from 0.
            if (s.z <= cam->nearClip || s.x < -kSize * k || s.y < -kSize * k || s.x > sw + kSize * k ||
                s.y > sh + kSize * k)
                return;
            engine::ui::Image* mark = MarkAt(used++);
            if (!mark) return;
            if (mark->spritePath() != sprite->path()) mark->SetSprite(sprite);
            // Canvas units from its centre, on whole pixels so that a walking worker's mark does not shimmer.
            engine::Vec2 at((s.x - sw * 0.5f) / k, (s.y - sh * 0.5f) / k + kSize * 0.5f + kLift);
            // At k = 2, 10.3 units are 20.6 pixels, which round to 21 and give 10.5 units.
            at = glm::round(at * k) / k;
            auto* rt = engine::ui::RectTransform::Of(mark->gameObject());
            if (rt->anchoredPosition() != at) rt->SetAnchoredPosition(at);
            if (!mark->gameObject().activeSelf()) mark->gameObject().SetActive(true);
        });
    }
    // With the marks off or no camera, used is still 0 and the whole pool is hidden.
    for (size_t i = used; i < marks_.size(); ++i)
        if (engine::ui::Image* m = marks_[i].Get(); m && m->gameObject().activeSelf())
            m->gameObject().SetActive(false);
}

std::vector<FigureMarks::Shown> FigureMarks::ShownMarks() const {
    std::vector<Shown> out;
    for (const auto& r : marks_) {
        const engine::ui::Image* m = r.Get();
        if (!m || !m->gameObject().activeSelf()) continue;
        auto* rt = engine::ui::RectTransform::Of(m->gameObject());
        engine::Vec3 c[4];
        rt->GetWorldCorners(c);
        out.push_back({m->spritePath(), engine::Vec2((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f)});
    }
    return out;
}
