/*
 * Sprite changes arrive through SpriteChanged, which only queues the image; the next Update passes
 * it to Mark, which adds, swaps or hides a child image carrying the mark. Marks are built even
 * while the setting is off, just inactive, and a change of the setting walks marked_ to switch
 * them. Both lists hold engine::Ref, so an image destroyed in the meantime is skipped.
 */
#include "windows/MaterialMarks.h"

#include <cctype>

#include "engine/assets/AssetStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "framework/lang/AccessMgr.h"
#include "windows/FigureMarks.h"

namespace {
constexpr const char* kIconPrefix = "Atlas/UI/Material_w";
constexpr const char* kMarkPrefix = "Atlas/UI/Marks/";
// The mark's share of the icon, from its lower right corner.
constexpr float kShare = 0.42f;
}  // namespace

// "Atlas/UI/Material_w12/Chip.png" gives "Chip". A path without a digit after the prefix, without
// a name, or with a further folder after the material gives an empty string.
std::string MaterialMarks::MaterialOf(const std::string& path) {
    const std::string prefix = kIconPrefix;
    if (path.rfind(prefix, 0) != 0) return {};
    size_t i = prefix.size();
    const size_t digits = i;
    while (i < path.size() && std::isdigit(static_cast<unsigned char>(path[i]))) ++i;
    if (i == digits || i >= path.size() || path[i] != '/') return {};
    std::string name = path.substr(i + 1);
    if (const size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    if (name.empty() || name.find('/') != std::string::npos) return {};
    return name;
}

void MaterialMarks::Install() {
    engine::ui::Image::SetSpriteObserver(this);
    // Starting from the current setting keeps the first Update from taking it for a change.
    shown_ = AccessMgr::Instance().ColourMarks();
}

// The observer is this object's own address, so it is withdrawn before the object goes.
MaterialMarks::~MaterialMarks() { engine::ui::Image::SetSpriteObserver(nullptr); }

void MaterialMarks::SpriteChanged(engine::ui::Image& image) { pending_.emplace_back(&image); }

void MaterialMarks::Update() {
    const bool on = AccessMgr::Instance().ColourMarks();
    // The figures' marks follow the same setting, on their own canvas.
    if (on && !FigureMarks::Current()) FigureMarks::Create();
    if (on != shown_) {
        shown_ = on;
        std::erase_if(marked_, [](const engine::Ref<engine::ui::Image>& r) { return !r; });
        // Mark appends only images that marked_ does not hold yet, so the list cannot grow under
        // this loop.
        for (const auto& r : marked_)
            if (engine::ui::Image* img = r.Get()) Mark(*img, on);
    }
    if (pending_.empty()) return;
    std::vector<engine::Ref<engine::ui::Image>> batch;
    // Mark sets sprites itself, which may queue more images; swapping first keeps this loop's list
    // fixed and leaves those for the next frame.
    batch.swap(pending_);
    for (const auto& r : batch)
        if (engine::ui::Image* img = r.Get()) Mark(*img, on);
}

void MaterialMarks::Mark(engine::ui::Image& image, bool on) {
    engine::Transform* existing = image.transform().Find(kMarkName);
    const std::string material = MaterialOf(image.spritePath());
    std::shared_ptr<engine::Asset> sprite;
    if (!material.empty())
        sprite = engine::AssetStore::Load(kMarkPrefix + material, engine::AssetKind::Sprite);
    // Empty both for a path that is no material icon and for a material whose mark did not load.
    if (!sprite) {
        // No longer a material's icon: its old mark goes.
        if (existing) existing->gameObject().SetActive(false);
        return;
    }
    engine::ui::Image* mark = existing ? existing->gameObject().GetComponent<engine::ui::Image>() : nullptr;
    if (!mark) {
        engine::GameObject* go = engine::Scene::Current().CreateObject(kMarkName, &image.transform());
        go->SetLayer(image.gameObject().layer());
        auto* rt = go->AddComponent<engine::ui::RectTransform>();
        // The anchors span 0.58 to 1 across and 0 to 0.42 up. With no size delta the mark fills
        // exactly that corner and scales with the icon.
        rt->SetAnchors(engine::Vec2(1.0f - kShare, 0.0f), engine::Vec2(1.0f, kShare));
        rt->SetSizeDelta(engine::Vec2(0));
        rt->SetAnchoredPosition(engine::Vec2(0));
        mark = go->AddComponent<engine::ui::Image>();
        // Taps must reach the icon's own control, not stop at the mark.
        mark->raycastTarget = false;
        existing = &go->transform();
    }
    if (mark->spritePath() != sprite->path()) mark->SetSprite(sprite);
    existing->gameObject().SetActive(on);
    if (std::find_if(marked_.begin(), marked_.end(), [&](const auto& r) { return r.Get() == &image; }) ==
        marked_.end())
        marked_.emplace_back(&image);
}
