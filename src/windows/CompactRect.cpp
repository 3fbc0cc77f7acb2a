/*
 * Moves a piece of a window to the first listed place that suits the size of its root canvas. Load
 * reads the places, SetLayout measures the canvas and asks Choose for an index, and Put applies
 * the result. Put runs only when that index changes, and the original place is saved before the
 * first change so that it can be restored.
 */
#include "windows/CompactRect.h"

#include "engine/json/Json.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

// The order of `places` matters, so tighter limits belong first. With maxWidth 800 and then 1200,
// and no height limits, a canvas 1000 wide gives 1 and one 1300 wide gives -1.
int CompactRect::Choose(engine::Vec2 canvas) const {
    for (size_t i = 0; i < places.size(); ++i) {
        const Place& p = places[i];
        if ((p.maxWidth <= 0 || canvas.x <= p.maxWidth) && (p.maxHeight <= 0 || canvas.y <= p.maxHeight))
            return static_cast<int>(i);
    }
    return -1;
}

void CompactRect::Put(const Place& p) {
    auto* rt = engine::ui::RectTransform::Of(gameObject());
    rt->SetAnchors(p.anchorMin, p.anchorMax);
    rt->SetPivot(p.pivot);
    rt->SetSizeDelta(p.sizeDelta);
    rt->SetAnchoredPosition(p.anchoredPosition);
    // A negative height means the saved one, so own_ must be filled before Put is called;
    // SetLayout sees to that.
    if (auto* le = gameObject().GetComponent<engine::ui::LayoutElement>())
        le->preferredHeight = p.preferredHeight >= 0 ? p.preferredHeight : own_->preferredHeight;
}

void CompactRect::SetLayout(int axis) {
    // Before the children are sized, so that they fill the place chosen.
    if (axis != 0) return;
    auto* rt = engine::ui::RectTransform::Of(gameObject());
    // The canvas is looked up once: layout runs every frame, and a window's pieces stay on their canvas.
    if (!canvas_) {
        // Nested canvases are passed over, because the limits are compared with the root canvas.
        // If none is found, canvas_ stays empty and the next layout pass searches again.
        for (engine::Transform* t = &transform(); t && !canvas_; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<engine::ui::Canvas>(); c && c->isRootCanvas())
                canvas_ = engine::ui::RectTransform::Of(c->gameObject());
    }
    engine::ui::RectTransform* crt = canvas_.Get();
    if (!rt || !crt) return;
    const engine::ui::Rect room = crt->rect();
    const int want = Choose(engine::Vec2(room.width, room.height));
    // shown_ starts at -1, so a canvas that suits no place leaves the piece untouched and own_
    // empty.
    if (want == shown_) return;
    // Taken only once: a later copy would record a place that Put had already changed.
    if (!own_) {
        auto* le = gameObject().GetComponent<engine::ui::LayoutElement>();
        own_ = Place{0,
                     0,
                     rt->anchorMin(),
                     rt->anchorMax(),
                     rt->anchoredPosition(),
                     rt->sizeDelta(),
                     rt->pivot(),
                     le ? le->preferredHeight : -1.0f};
    }
    shown_ = want;
    Put(want < 0 ? *own_ : places[static_cast<size_t>(want)]);
}

void CompactRect::Load(engine::FieldReader& f) {
    places.clear();
    const nlohmann::json* list = f.List("places");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        engine::FieldReader p((*list)[i], f.Place("places", i));
        Place place;
        // A limit left at 0 does not restrict, so a place with neither limit suits every canvas
        // and the places after it are never reached.
        place.maxWidth = p.Float("maxWidth", 0, 0, 1e5f);
        place.maxHeight = p.Float("maxHeight", 0, 0, 1e5f);
        place.anchorMin = p.Vector2("anchorMin", engine::Vec2(0.5f));
        place.anchorMax = p.Vector2("anchorMax", engine::Vec2(0.5f));
        place.anchoredPosition = p.Vector2("anchoredPosition");
        place.sizeDelta = p.Vector2("sizeDelta", engine::Vec2(100));
        place.pivot = p.Vector2("pivot", engine::Vec2(0.5f));
        place.preferredHeight = p.Float("preferredHeight", -1, -1, 1e5f);
        p.ReportUnknown();
        places.push_back(place);
    }
}
