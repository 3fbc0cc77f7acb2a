/*
 * Drives the progress overlay of one build, borrowing a panel from the object pool while it is
 * visible and giving it back when hidden. SetData stores the item and its anchors, then shows or
 * hides; the other calls work on that stored state. ShowUI presents the materials and ShowBuildUI
 * the build time, on the same panel. The fill of a face is set directly as the face appears and
 * tweened on later updates. BuildUIDrawer adapts all this to the world's drawer interface.
 */
#include "windows/BuildUIPresenter.h"

#include "engine/core/Log.h"
#include "framework/util/ObjectPool.h"
#include "model/builditem/BuildItemData.h"
#include "model/builditem/IBuildData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "windows/AdsWindow.h"
#include "windows/WindowUtil.h"
#include "world/BuildingUIPos.h"

BuildUIPresenter::~BuildUIPresenter() {
    // Killed first, so that neither tween writes to a fill once this controller is gone.
    fillTW.Kill();
    buildFillTW.Kill();
    // Owners go away with the scene itself, whose objects may be half torn down by then: the panel is
    // only told to forget this controller, so a tap on it can reach nothing freed.
    if (BuildUIView* view = buildUIView.Get(); view && view->buildUI == this) view->buildUI = nullptr;
}

void BuildUIPresenter::SetData(BuildItemData* data, Anchor pos) {
    buildItemData = data;
    buildingUIPos = std::move(pos);
    // Only the build being worked on shows its overlay: an item queued behind it may already read
    // Building (a facility does from the moment it is queued), but nobody supplies it yet.
    FactoryInfo* w = FactoryMgr::Instance().curFactoryInfo;
    IBuildData* target = w ? w->GetBuildData() : nullptr;
    BuildItemData* targetItem = target ? target->GetBuildItem() : nullptr;
    // Without a current factory or a build in it, targetItem is null and no item can match, so the
    // overlay hides.
    if (data && data->State() == BuildingState::Building && targetItem == data)
        ShowUI();
    else
        HideUI();
}

void BuildUIPresenter::Show() {
    // At most one panel is held; a repeated call keeps it.
    if (buildUIView) return;
    engine::GameObject* go = ObjectPool::Instance().Get(std::string("UI"), "BuildUI", false);
    if (!go) {
        engine::Log::Error("BuildUI: the overlay panel UI/BuildUI is missing; no overlay shown");
        return;
    }
    BuildUIView* view = go->GetComponent<BuildUIView>();
    if (!view) view = go->AddComponent<BuildUIView>();
    WindowUtil::SetActive(go, true);
    // Init finds the children on the panel's first use and makes this presenter its owner; callers
    // read those children right after Show returns.
    view->Init(this);
    buildUIView = view;
}

void BuildUIPresenter::Hide() {
    BuildUIView* view = buildUIView.Get();
    if (!view) return;
    // A running tween would write over the zero set next, on a panel about to go back to the pool.
    fillTW.Kill();
    if (auto* f = view->imgBuildFill.Get()) f->SetFillAmount(0.0f);
    if (view->buildUI == this) view->buildUI = nullptr;
    ObjectPool::Instance().Recycle(&view->gameObject(), true);
    // With the reference cleared, IsShown turns false and the next Show takes a panel anew.
    buildUIView = nullptr;
}

// An empty function, as when the drawer was given no position, leaves the panel at its last
// anchor.
void BuildUIPresenter::MoveTo(const std::function<engine::Vec3()>& where) {
    if (BuildUIView* view = buildUIView.Get(); view && where) view->SetWorldAnchor(where());
}

void BuildUIPresenter::ShowUI() {
    if (!buildItemData || buildItemData->State() != BuildingState::Building) return;
    Show();
    BuildUIView* view = buildUIView.Get();
    if (!view) return;
    view->RefreshList(buildItemData);
    // Stops an earlier glide from overwriting the value set directly below.
    fillTW.Kill();
    if (auto* f = view->imgFill.Get()) f->SetFillAmount(buildItemData->GetProgress());
    // The view picks the face to place by whether contentGO is active, so the switch has to come
    // before MoveTo.
    WindowUtil::SetActive(view->contentGO.Get(), true);
    WindowUtil::SetActive(view->scheduleGO.Get(), false);
    MoveTo(buildingUIPos.buildUIPos);
    // RefreshList has done this already, but perhaps while the content was still inactive, when
    // the layout pass is skipped and the measured height can be stale.
    view->RefreshContentSizeFitter();
    // "Complete Now" costs a video: without videos it is not offered.
    WindowUtil::SetActive(view->btnBoost.Get(), AdsWindow::IsOffered(ADRewardType::CompleteBuild));
    RefreshBuildTime();
}

// Unlike ShowUI, this does not test the item's state; the caller decides when the timer face is
// due.
void BuildUIPresenter::ShowBuildUI() {
    if (!buildItemData) return;
    Show();
    BuildUIView* view = buildUIView.Get();
    if (!view) return;
    if (auto* f = view->imgBuildFill.Get()) f->SetFillAmount(buildItemData->GetBuildProgress());
    WindowUtil::SetActive(view->contentGO.Get(), false);
    WindowUtil::SetActive(view->scheduleGO.Get(), true);
    MoveTo(buildingUIPos.schedulePos);
}

void BuildUIPresenter::SetPos() {
    BuildUIView* view = buildUIView.Get();
    if (!view || !buildItemData) return;
    if (auto* f = view->imgFill.Get()) f->SetFillAmount(buildItemData->GetProgress());
    MoveTo(buildingUIPos.buildUIPos);
    view->RefreshContentSizeFitter();
}

void BuildUIPresenter::RefreshCurrency() {
    BuildUIView* view = buildUIView.Get();
    if (!buildItemData || !view) return;
    engine::Ref<engine::ui::Image> fill = view->imgFill.Get();
    if (fill) {
        float to = buildItemData->GetProgress();
        fillTW = engine::Tween::To<float>([fill] { return fill ? fill->fillAmount() : 0.0f; },
                                          [fill](const float& v) {
                                              if (fill) fill->SetFillAmount(v);
                                          },
                                          to, 0.1f);
    }
    Refresh();
}

void BuildUIPresenter::RefreshBuildTime() {
    BuildUIView* view = buildUIView.Get();
    if (!buildItemData || !view) return;
    engine::Ref<engine::ui::Image> fill = view->imgBuildFill.Get();
    if (!fill) return;
    float to = buildItemData->GetBuildProgress();
    buildFillTW = engine::Tween::To<float>([fill] { return fill ? fill->fillAmount() : 0.0f; },
                                           [fill](const float& v) {
                                               if (fill) fill->SetFillAmount(v);
                                           },
                                           to, 0.1f)
                      .SetEase(engine::Ease::Linear);
}

void BuildUIPresenter::Refresh() {
    if (BuildUIView* view = buildUIView.Get()) view->Refresh();
}

void BuildUIPresenter::HideUI() {
    // Has to precede Hide, which drops the view. ShowUI decides anew whether the button is
    // offered.
    if (BuildUIView* view = buildUIView.Get()) WindowUtil::SetActive(view->btnBoost.Get(), false);
    Hide();
}

void BuildUIPresenter::ClearData() {
    // Without an item ShowUI and ShowBuildUI return at once, so no panel is taken again until the
    // next SetData.
    buildItemData = nullptr;
    fillTW.Kill();
    fillTW = {};
    buildFillTW.Kill();
    buildFillTW = {};
    HideUI();
}

namespace {
// The drawn overlay of one world BuildUI: the presenter, anchored where the view's BuildingUIPos says.
class BuildUIDrawer : public IBuildUIDrawer {
public:
    void SetData(BuildItemData* data, std::shared_ptr<IBuildUIPos> pos) override {
        BuildUIPresenter::Anchor anchor;
        if (pos) {
            // The lambdas share ownership of pos, so it lives as long as the anchor does, and the
            // position is asked for at each move instead of being fixed here.
            anchor.buildUIPos = [pos] { return pos->GetBuildUIPos(); };
            anchor.schedulePos = [pos] { return pos->GetSchedulePos(); };
        }
        ui.SetData(data, std::move(anchor));
    }
    void ShowUI() override { ui.ShowUI(); }
    void ShowBuildUI() override { ui.ShowBuildUI(); }
    void HideUI() override { ui.HideUI(); }
    void RefreshBuildTime() override { ui.RefreshBuildTime(); }
    void RefreshCurrency() override { ui.RefreshCurrency(); }
    void SetPos() override { ui.SetPos(); }
    void ClearData() override { ui.ClearData(); }

    BuildUIPresenter ui;
};
}  // namespace

std::unique_ptr<IBuildUIDrawer> BuildUIOverlays::MakeDrawer() { return std::make_unique<BuildUIDrawer>(); }
