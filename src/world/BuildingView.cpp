/*
 * Shows one building part as a row of pieces that turn finished one after another as the part's
 * progress grows. The first SetData places the decorations and wraps the tagged children as
 * pieces; later calls reuse them and rebind them when the part changes. RefreshView is the central
 * step: it derives each piece's state from the saved progress and moves the overlay to the piece
 * being built. StartBuild and EndBuild wrap it with overlay changes, and ClearData returns the
 * object to the pool with its pieces kept for the next use.
 */
#include "world/BuildingView.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "framework/msg/Send.h"
#include "framework/proxy/PointProxy.h"
#include "framework/refdata/EnumNames.h"
#include "framework/util/ObjectPool.h"
#include "model/Analytics.h"
#include "model/building/BuildingInfo.h"
#include "model/building/BuildingItemData.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/RefBuildingItemData.h"
#include "world/PieceViewItems.h"

using engine::Vec3;

namespace {

// A kind outside the listed cases gives null, and MakePieces then stops, since the kind is the
// same for the whole part.
std::unique_ptr<BuildingViewItem> MakePiece(BuildViewCompType kind, engine::GameObject* go) {
    switch (kind) {
        case BuildViewCompType::Normal: return std::make_unique<BuildViewItemChild>(go);
        case BuildViewCompType::Wall: return std::make_unique<WallViewItem>(go);
        case BuildViewCompType::Ground: return std::make_unique<GroundViewItem>(go);
        case BuildViewCompType::WallGround: return std::make_unique<WallGroundViewItem>(go);
    }
    return nullptr;
}

}  // namespace

void BuildingView::PlaceDecorations() {
    int f = FactoryMgr::Instance().CurFactoryID();
    std::string folder = engine::Format("World_{0}/Item", f);
    for (Tallow::PointProxy* marker : gameObject().GetComponentsInChildren<Tallow::PointProxy>(false)) {
        if (!marker->gameObject().CompareTag(strBuildPointTag)) continue;
        // The marker's own name selects the decoration within the world's folder, so renaming a
        // marker changes what is placed.
        engine::GameObject* deco =
            ObjectPool::Instance().Get(folder, marker->gameObject().name(), &transform(), false);
        if (!deco) continue;  // logged by the loader; the part is still built
        deco->transform().SetPosition(marker->transform().position());
        deco->transform().SetRotation(marker->transform().rotation());
    }
}

void BuildingView::MakePieces(BuildingItemData* data) {
    PlaceDecorations();
    BuildViewCompType kind =
        data && data->RefData ? data->RefData->BuildViewCompType : BuildViewCompType::Normal;
    std::vector<engine::GameObject*> pieces;
    for (engine::Transform* child : transform().children())
        if (child->gameObject().CompareTag(strTag)) pieces.push_back(&child->gameObject());
    for (engine::GameObject* go : pieces) {
        auto piece = MakePiece(kind, go);
        if (!piece) break;
        // This list holds plain pointers; views owns the pieces, so the two must be filled and
        // emptied together.
        buildingViewItems.push_back(piece.get());
        views.push_back(std::move(piece));
    }
    parkCount = static_cast<int>(views.size());
    // A mismatch is only logged. RefreshView counts finished pieces against MaxLevel but bounds
    // its loop by the pieces that exist.
    if (data && data->RefData && parkCount != data->MaxLevel)
        engine::Log::Error(
            engine::Format("BuildingView: {0} has {1} pieces tagged BuildingItem for BuildCount {2}",
                           gameObject().name(), parkCount, data->MaxLevel));
}

void BuildingView::SetData(BuildingItemData* data, const Vec3& mid) {
    bool rebound = BuildingData != data;
    BuildingData = data;
    BuildData = data;
    if (views.empty()) {
        MakePieces(data);
        // New pieces need their data even when the part pointer did not change, as when
        // BuildingData already equalled data.
        rebound = true;
    }
    // A pooled part shown for another world keeps its pieces; they follow the new part's saved state.
    if (rebound)
        for (size_t i = 0; i < views.size(); ++i) views[i]->SetData(data, static_cast<int>(i));
    uiPos = std::make_shared<BuildingUIPos>();
    midPos = mid;
    // A build that was only waiting to be finished is completed here, before RefreshView, so its
    // pieces are drawn from the final progress and its schedule entry is gone.
    if (data && data->BuildItemData && data->BuildItemData->State() == BuildingState::WaitBuildOver) {
        data->BuildItemData->DataMax();
        data->BuildItemData->SetState(BuildingState::BuildOver);
        if (data->buildingInfo) data->buildingInfo->RemoveSchedule(data);
    }
    // midPos is the starting anchor; RefreshView replaces it with the marker of a piece when it
    // finds one. The overlay shares this uiPos object, so later changes to it need only a SetPos
    // call.
    uiPos->SetData(midPos, midPos);
    buildUI->SetData(data ? data->BuildItemData.get() : nullptr, uiPos);
    RefreshView();
}

void BuildingView::RefreshView() {
    if (views.empty() || !BuildingData || !BuildingData->BuildItemData) {
        anchor_ = nullptr;
        return;
    }
    BuildingState state = BuildingData->BuildItemData->State();
    if (state == BuildingState::Lock) {
        for (auto& piece : views) piece->SetState(BuildingState::Lock);
        anchor_ = views.front().get();
    } else {
        float p = BuildingData->GetProgress();
        // The cast rounds down, so a piece counts only when its whole share is done: progress 0.45
        // with MaxLevel 10 gives 4.5, so n is 4. Pieces 0 to 3 are finished and piece 4 becomes
        // the anchor.
        int n = static_cast<int>(p * static_cast<float>(BuildingData->MaxLevel));
        for (int i = 0; i < static_cast<int>(views.size()); ++i) {
            if (i < n) {
                views[i]->SetState(BuildingState::BuildOver);
            } else if (views[i]->buildingState != BuildingState::Building) {
                // All pieces from n onward get the construction look, not just the next one.
                views[i]->buildingState = BuildingState::Building;
                views[i]->Show(BuildingState::Building);
            }
        }
        // With every piece finished, n is past the end and the last piece serves as the anchor.
        anchor_ = n < static_cast<int>(views.size()) ? views[n].get() : views.back().get();
    }
    // anchor_ cannot be null here: both branches above take it from views, which was checked to
    // hold at least one piece.
    if (engine::Transform* mid = anchor_->GetTransMid()) {
        Vec3 p = mid->position();
        uiPos->SetData(p, p);
    }
    buildUI->SetPos();
}

void BuildingView::StartBuild() {
    buildUI->ShowBuildUI();
    RefreshView();
}

void BuildingView::EndBuild() {
    buildUI->HideUI();
    RefreshView();
    BuildingUnlockedItem item = BuildingData && BuildingData->RefData
                                    ? BuildingData->RefData->BuildingUnlockedItem
                                    : BuildingUnlockedItem::None;
    Analytics::Get().Event(
        "BuildingUnlock", {{"WorldID", FactoryMgr::Instance().CurWorldID()}, {"UnlockItem", EnumName(item)}});
    // The messages go out after RefreshView, so a listener that looks at this view finds it
    // already updated.
    Send::SendMsg(SendType::RefreshBuildUI);
    Send::SendMsg(SendType::RefreshBuildProgress);
}

void BuildingView::ClearData() {
    for (auto& piece : views) piece->buildUI->ClearData();
    buildUI->ClearData();
    // The pieces stay in views while the object is pooled, which is why SetData can skip
    // MakePieces the next time.
    ObjectPool::Instance().Recycle(&gameObject(), true);
}

void BuildingView::OnReuse() {
    for (auto& piece : views) piece->StartOver();
}

void BuildingView::RefreshGraphAll() {
    for (auto& piece : views) piece->RefreshGraph();
}

void BuildingView::RefreshGraph(int index) {
    if (index >= 0 && index < static_cast<int>(views.size())) views[index]->RefreshGraph();
}

Vec3 BuildingView::GetLevelPos(int level) const {
    if (views.empty()) return transform().position();
    // A level out of range on either side falls back to the last piece: with 5 pieces, both 7 and
    // -1 give index 4.
    if (level < 0 || level >= static_cast<int>(views.size())) level = static_cast<int>(views.size()) - 1;
    engine::Transform* mid = views[level]->GetTransMid();
    return mid ? mid->position() : transform().position();
}
