#include "windows/BuildUIView.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Projection.h"
#include "engine/scene/Camera.h"
#include "engine/ui/LayoutElement.h"
#include "framework/lang/UtilUi.h"
#include "framework/msg/Send.h"
#include "framework/refdata/EnumNames.h"
#include "model/builditem/BuildItemData.h"
#include "model/factory/FactoryMgr.h"
#include "windows/AdsWindow.h"
#include "windows/BuildUIPresenter.h"
#include "windows/MainWindow.h"
#include "windows/WindowUtil.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kOwner = "BuildUI";
}

ResItem::ResItem(engine::GameObject* go) {
    ItemGO = go;
    Trans = go ? &go->transform() : nullptr;
    imgIcon = WindowUtil::Find<engine::ui::Image>(go, "img", kOwner, "image");
    txtDes = WindowUtil::Find<engine::ui::Text>(go, "Text", kOwner, "text");
}

void ResItem::SetData(BuildItemData* data, EnumCurrencyType type) {
    buildItemData = data;
    CurrencyType = type;
    Util::SetSprite(imgIcon.Get(), EnumName(type),
                    engine::Format("UI/Material_w{0}", FactoryMgr::Instance().CurFactoryID()), false);
    Refresh();
    WindowUtil::SetActive(ItemGO.Get(), true);
}

void ResItem::Refresh() {
    if (!buildItemData) return;
    // A material without a progress text shows as an empty string.
    std::string des = buildItemData->GetProgressDes(CurrencyType).value_or("");
    // The text control is written only when the string differs, so calling this often costs no
    // needless text updates.
    if (des == shown_) return;
    shown_ = des;
    if (auto* t = txtDes.Get()) t->SetText(des);
}

void ResItem::ClearData() {
    buildItemData = nullptr;
    // With the cached string forgotten, the next non-empty text is written even if it equals the
    // old one.
    shown_.clear();
    WindowUtil::SetActive(ItemGO.Get(), false);
}

void BuildUIView::Init(BuildUIPresenter* owner) {
    // Taken on every call, unlike the set-up below, since the pool passes the panel from one
    // presenter to another.
    buildUI = owner;
    if (setUp_) return;
    // The set-up must run once per panel: a second pass would add the boost listener again, and
    // one tap would then count twice.
    setUp_ = true;
    using WindowUtil::Find;
    engine::GameObject* go = &gameObject();
    contentGO = WindowUtil::FindObject(go, "content", kOwner);
    transLayout = Find<engine::ui::RectTransform>(go, "content/layout", kOwner, "rect");
    contentSizeFitterLayout =
        Find<engine::ui::ContentSizeFitter>(go, "content/layout", kOwner, "size fitter");
    imgFill = Find<engine::ui::Image>(go, "content/layout/bg/fill", kOwner, "fill image");
    resItemTemplate = WindowUtil::FindObject(go, "content/layout/ResItem", kOwner);
    btnBoost = Find<engine::ui::EventTrigger>(go, "content/Boost", kOwner, "event trigger");
    transBoost = Find<engine::ui::RectTransform>(go, "content/Boost", kOwner, "rect");
    scheduleGO = WindowUtil::FindObject(go, "schedule", kOwner);
    imgBuildFill = Find<engine::ui::Image>(go, "schedule/fill", kOwner, "fill image");
    transContent = Find<engine::ui::RectTransform>(go, "content", kOwner, "rect");
    transSchedule = Find<engine::ui::RectTransform>(go, "schedule", kOwner, "rect");
    transTail = Util::GetChildControl<engine::ui::RectTransform>(go, "content/Tail");  // optional
    group = go->GetComponent<engine::ui::CanvasGroup>();
    scaler = go->GetComponent<engine::ui::CanvasScaler>();
    if (auto* b = btnBoost.Get())
        b->AddListener(engine::ui::EventTriggerType::PointerDown,
                       [this](engine::ui::PointerEventData&) { OnBtnBoostClick(); });
    WindowUtil::SetActive(resItemTemplate.Get(), false);
    for (auto* f : go->GetComponentsInChildren<engine::ui::ContentSizeFitter>(true)) {
        csfs.emplace_back(f);
        rectTransforms.emplace_back(engine::ui::RectTransform::Of(f->gameObject()));
    }
}

// Rows are reused from build to build and created only when there are too few; surplus rows are
// hidden, not destroyed.
void BuildUIView::RefreshList(BuildItemData* data) {
    size_t n = data ? data->BuildCurrencyTypeList.size() : 0;
    size_t shown = 0;
    for (size_t i = 0; i < n; ++i) {
        EnumCurrencyType type = data->BuildCurrencyTypeList[i];
        // Skipped entries leave no gap, because rows are counted by shown and not by i: None, A, B
        // fills rows 0 and 1.
        if (type == EnumCurrencyType::None) continue;
        if (shown >= itemProxyList.size()) {
            engine::GameObject* tmpl = resItemTemplate.Get();
            auto prefab =
                tmpl ? WindowUtil::TemplateOf("Prefab/UI/BuildUI", "content/layout/ResItem") : nullptr;
            engine::GameObject* go =
                prefab ? engine::Instantiate(prefab, tmpl->transform().parent()) : nullptr;
            // The materials left over get no row; the rows filled so far stay valid.
            if (!go) break;
            itemProxyList.push_back(std::make_unique<ResItem>(go));
        }
        ResItem* row = itemProxyList[shown].get();
        // After the fill bar, in material order.
        if (auto* t = row->Trans.Get()) t->SetSiblingIndex(static_cast<int>(shown) + 2);
        row->SetData(data, type);
        ++shown;
    }
    for (size_t i = shown; i < itemProxyList.size(); ++i) itemProxyList[i]->ClearData();
    RefreshContentSizeFitter();
}

void BuildUIView::Refresh() {
    for (auto& row : itemProxyList) row->Refresh();
}

void BuildUIView::RefreshContentSizeFitter() {
    auto* layout = transLayout.Get();
    auto* boost = transBoost.Get();
    if (!layout || !boost) return;
    // The column's own layout first: rows were just shown or hidden, and a group's preferred height is
    // only known after a pass (asked before it, the button landed on the rows of the previous build).
    if (layout->gameObject().activeInHierarchy())
        engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(layout);
    // Axis 1 is the vertical one. With the layout at y 20 and a height of 100, the button moves to
    // y 120; if it is 60 high with its pivot at 0.5, contentHeight_ becomes 120 + 30 = 150.
    float h = engine::ui::LayoutUtility::GetPreferredSize(*layout, 1);
    engine::Vec2 p = boost->anchoredPosition();
    boost->SetAnchoredPosition({p.x, layout->anchoredPosition().y + h});
    // The boost button's top: its pivot may sit below its rect, which leaves a gap over the card.
    contentHeight_ = layout->anchoredPosition().y + h + boost->sizeDelta().y * (1.0f - boost->pivot().y);
    Place();
}

// The anchor is kept, so Place can run again after a layout change without asking the owner for
// it.
void BuildUIView::SetWorldAnchor(const engine::Vec3& world) {
    worldAnchor = world;
    Place();
}

void BuildUIView::Place() {
    engine::Camera* cam = engine::Camera::main();
    const int sw = engine::Screen::width(), sh = engine::Screen::height();
    if (!cam || sw <= 0 || sh <= 0) return;
    engine::Vec3 s = engine::WorldToScreenPoint(*cam, worldAnchor, engine::Vec2(sw, sh));
    bool visible = s.z > cam->nearClip;
    if (auto* g = group.Get()) {
        float a = visible ? 1.0f : 0.0f;
        if (g->alpha != a) g->alpha = a;
        g->blocksRaycasts = visible;
    }
    if (!visible) return;
    // Screen pixels to units of the canvas, whose centre is the screen's.
    float k = scaler ? scaler->ComputeScale(sw, sh) : 1.0f;
    if (!(k > 0)) k = 1.0f;
    const engine::Vec2 half(sw * 0.5f / k, sh * 0.5f / k);
    const engine::Vec2 at((s.x - sw * 0.5f) / k, (s.y - sh * 0.5f) / k);
    bool material = contentGO && contentGO->activeSelf();
    engine::ui::RectTransform* face = material ? transContent.Get() : transSchedule.Get();
    if (!face) return;
    float w = face->sizeDelta().x;
    float top = material ? contentHeight_ : face->sizeDelta().y;
    // Keep the face inside the margins; on a screen too small for it, its left and bottom edges win.
    auto keep = [](float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); };
    engine::Vec2 p(0, keep(at.y, -half.y + kBottomMargin, half.y - kTopMargin - top));
    // The main window's boost buttons run down the left edge: a card at their height stays right of them.
    float left = -half.x + kSideMargin;
    if (MainWindow* main = MainWindow::Instance(); main && main->rewardTimeProxy)
        for (engine::Transform* c : main->rewardTimeProxy->transform().children()) {
            if (!c->gameObject().activeInHierarchy()) continue;
            auto* rt = engine::ui::RectTransform::Of(c->gameObject());
            if (!rt) continue;
            engine::Vec3 k4[4];
            rt->GetWorldCorners(k4);
            const float y0 = (k4[0].y - sh * 0.5f) / k, y1 = (k4[2].y - sh * 0.5f) / k;
            if (y1 > p.y && y0 < p.y + top) left = std::max(left, (k4[2].x - sw * 0.5f) / k + kSideMargin);
        }
    p.x = keep(at.x, left + w * 0.5f, half.x - kSideMargin - w * 0.5f);
    p = glm::round(p * k) / k;  // on whole pixels, so that the card does not shimmer as the camera eases
    if (face->anchoredPosition() != p) face->SetAnchoredPosition(p);
    if (auto* tail = transTail.Get(); tail && material) {
        // The tail keeps pointing at the build while the card slides along an edge; it goes when the
        // card had to leave its build's height.
        float dx = keep(at.x - p.x, -w * 0.5f + 36, w * 0.5f - 36);
        engine::Vec2 tp(std::round(dx), tail->anchoredPosition().y);
        if (tail->anchoredPosition() != tp) tail->SetAnchoredPosition(tp);
        WindowUtil::SetActive(&tail->gameObject(), std::fabs(at.y - p.y) < 1.0f);
    }
}

void BuildUIView::OnBtnBoostClick() {
    BuildItemData* data = buildUI ? buildUI->buildItemData : nullptr;
    if (!data) return;
    AdsWindow::OpenWindow(ADRewardType::CompleteBuild, [data] {
        // The build may have finished on its own while the video ran.
        if (data->State() == BuildingState::BuildOver) return;
        data->BuildComplete();
        Send::SendMsg(SendType::CheckBuildEnd, {MsgArg(data)});
    });
}
