/*
 * Fills a scrolling list with headings and part rows from the current world's building info,
 * reusing pooled views instead of making new ones on each refresh. The two "All" vectors own the
 * views, while subTitleUIViews and buildingUIViews point at those now in the list. RefreshList
 * empties the list, takes free views from the pools and puts them in order. Prepare fills the
 * pools ahead of time, and OnPreOpen refreshes the list and leaves the scroll position to be
 * corrected in the next Update.
 */
#include "windows/SSWindow.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutElement.h"
#include "framework/util/LocalAssetMgr.h"
#include "model/building/BuildingData.h"
#include "model/building/BuildingInfo.h"
#include "model/building/BuildingItemData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/RefBuildingItemData.h"
#include "windows/MainWindow.h"

namespace {
constexpr const char* kOwner = "SSWindow";
constexpr const char* kAsset = "UI/Win_SSWindow";
constexpr const char* kSubPath = "Root/Scroll View/Viewport/Content/Subtitle";

BuildingInfo* CurBuildings() {
    FactoryInfo* w = FactoryMgr::Instance().curFactoryInfo;
    return w ? w->buildingInfo.get() : nullptr;
}

// A copy of a template next to it: from the window asset when it has the template, else from nothing.
engine::GameObject* CopyTemplate(engine::GameObject* tmpl, const char* path) {
    // The window's own template only tells where the copy goes; what is copied comes from the
    // asset. Callers must expect null when either is missing.
    if (!tmpl) return nullptr;
    auto prefab = WindowUtil::TemplateOf(kAsset, path);
    if (!prefab) return nullptr;
    engine::GameObject* go = engine::Instantiate(prefab, tmpl->transform().parent());
    return go;
}
}  // namespace

SSWindow::~SSWindow() = default;

void SSWindow::InitCtrl() {
    engine::GameObject* go = &gameObject();
    listensToScroll = true;
    FindListControls("Root/Airplane");
    subPrefab = WindowUtil::FindObject(go, kSubPath, kOwner);
    // The template stays in the content as the parent reference for CopyTemplate, so it is hidden
    // to keep it from showing as an empty heading.
    WindowUtil::SetActive(subPrefab.Get(), false);
    schedule =
        std::make_unique<BuildingSchedule>(WindowUtil::FindObject(go, "Root/Airplane/Schedule", kOwner));
    contentSizeFitter = WindowUtil::Find<engine::ui::ContentSizeFitter>(
        go, "Root/Scroll View/Viewport/Content", kOwner, "size fitter");
}

void SSWindow::OnPreOpen() {
    RefreshList();
    // The correction waits for Update, where the flag stays set until both contentRect and
    // scrollRect exist.
    clampScroll_ = true;
    if (schedule) schedule->RefreshList();
    if (MainWindow* m = MainWindow::Instance()) {
        m->RefreshFacNew();
        m->RefreshSSNew();
    }
    ShowNewGuide();
}

void SSWindow::Update() {
    // The list reopens where it was left, but never past its end: it may have become shorter meanwhile.
    if (clampScroll_ && contentRect && scrollRect) {
        clampScroll_ = false;
        // The new rows must be laid out first, or the position would be measured against the old
        // content height.
        engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(contentRect.Get());
        float v = scrollRect->verticalNormalizedPosition();
        // The normalized position runs from 0 to 1: -0.3 becomes 0 and 1.2 becomes 1. Movement is
        // stopped so that a leftover glide cannot carry the list out of range again.
        if (v < 0.0f || v > 1.0f) {
            scrollRect->SetVerticalNormalizedPosition(std::clamp(v, 0.0f, 1.0f));
            scrollRect->StopMovement();
        }
    }
    BuildListWindow::Update();
}

SubTitleUIView* SSWindow::TakeSubTitle() {
    // A view is free while its itemState is None. The caller has to fill it before asking for
    // another, since a view still at None would be handed out again.
    for (auto it = subTitleUIViewAll.rbegin(); it != subTitleUIViewAll.rend(); ++it)
        if ((*it)->itemState == ItemState::None) return it->get();
    engine::GameObject* go = CopyTemplate(subPrefab.Get(), kSubPath);
    if (!go) return nullptr;
    subTitleUIViewAll.push_back(std::make_unique<SubTitleUIView>(go));
    return subTitleUIViewAll.back().get();
}

BuildingUIView* SSWindow::TakeRow() {
    for (auto it = buildingUIViewsAll.rbegin(); it != buildingUIViewsAll.rend(); ++it)
        if ((*it)->itemState == ItemState::None) return it->get();
    engine::GameObject* go = CopyTemplate(itemPrefab.Get(), kRowPath);
    if (!go) return nullptr;
    // Growing the vector moves only the unique_ptrs, not the views, so the plain pointers held in
    // buildingUIViews stay valid.
    buildingUIViewsAll.push_back(std::make_unique<BuildingUIView>(go, this));
    return buildingUIViewsAll.back().get();
}

void SSWindow::Prepare() {
    BuildingInfo* info = CurBuildings();
    SSWindow* win = info ? Instance() : nullptr;
    if (!win) return;
    size_t rows = 0, headings = 0;
    const std::string atlas = engine::Format("UI/SS_w{0}", FactoryMgr::Instance().CurFactoryID());
    // Counts from the full building list, not the useful subset that RefreshList shows. Buildings
    // with 4, 0 and 5 parts need 9 rows and 2 headings; a pool already holding 6 rows gets 3 more.
    for (const BuildingData* building : info->BuildingDataList) {
        if (!building->buildingItemDatas.empty()) ++headings;
        for (const BuildingItemData* part : building->buildingItemDatas) {
            ++rows;
            LocalAssetMgr::Instance().Load_UISprite(atlas, part->GetIconName());  // kept by the asset cache
        }
    }
    // Spare rows and headings wait hidden in the pool: a copy of the template shows a blank row.
    while (win->subTitleUIViewAll.size() < headings) {
        engine::GameObject* go = CopyTemplate(win->subPrefab.Get(), kSubPath);
        // A failed copy leaves the pool size unchanged, so without the break this loop would never
        // end.
        if (!go) break;
        win->subTitleUIViewAll.push_back(std::make_unique<SubTitleUIView>(go));
        win->subTitleUIViewAll.back()->ClearData();
    }
    while (win->buildingUIViewsAll.size() < rows) {
        engine::GameObject* go = CopyTemplate(win->itemPrefab.Get(), kRowPath);
        if (!go) break;
        win->buildingUIViewsAll.push_back(std::make_unique<BuildingUIView>(go, win));
        win->buildingUIViewsAll.back()->ClearData();
    }
    // A UI object sorts its components for layout and drawing the first time it is laid out: done here,
    // behind the mask, instead of on the first opening.
    auto warm = [](engine::GameObject* go) {
        // The result of parts() is dropped on purpose: the call is made for the sorting it does.
        if (go)
            for (auto* rt : go->GetComponentsInChildren<engine::ui::RectTransform>(true)) rt->parts();
    };
    for (auto& s : win->subTitleUIViewAll) warm(s->gameObject.Get());
    for (auto& r : win->buildingUIViewsAll) warm(r->ItemGO.Get());
}

void SSWindow::RefreshList() {
    // Clearing comes before the lists are emptied, as these pointers are the only record of which
    // views are in use.
    for (SubTitleUIView* s : subTitleUIViews) s->ClearData();
    for (BuildingUIView* r : buildingUIViews) r->ClearData();
    subTitleUIViews.clear();
    buildingUIViews.clear();
    BuildingInfo* info = CurBuildings();
    if (!info) return;
    // Both calls come before the loop, which reads BuildingItemDataDicUseful.
    info->CheckGrade();
    info->RefreshUsefulData();
    int index = 0;
    for (const auto& [building, parts] : info->BuildingItemDataDicUseful) {
        if (!parts.empty()) {
            if (SubTitleUIView* s = TakeSubTitle()) {
                s->SetData(building);
                subTitleUIViews.push_back(s);
                // Pooled views come back in no useful order, so each is placed explicitly. Two
                // buildings with 2 and 1 parts give heading 0, rows 1 and 2, heading 3, row 4.
                s->transform->SetSiblingIndex(index);
            }
            ++index;
        }
        for (BuildingItemData* part : parts) {
            BuildingUIView* row = TakeRow();
            if (!row) continue;
            row->SetData(part);
            buildingUIViews.push_back(row);
            row->Trans->SetSiblingIndex(index);
            ++index;
        }
    }
}

void SSWindow::ScheduleChange(const MsgArgs&) {
    RefreshList();
    if (schedule) schedule->RefreshList();
}

void SSWindow::SuccessAD(BuildingItemData* part) { GrantSlot(CurBuildings(), part, "part"); }

void SSWindow::CollectRows(std::vector<BuildItemUIView*>& rows) {
    // Appends only the rows now in the list; spare ones in the pool are left out.
    rows.insert(rows.end(), buildingUIViews.begin(), buildingUIViews.end());
}
