#pragma once
// BuildingView: the scene view of one building part. Its pieces appear one after another as the part's
// materials arrive; the piece being worked on anchors the progress overlay and the workers' drop point.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "framework/util/ObjectPool.h"
#include "world/BuildUI.h"
#include "world/BuildViewItem.h"
#include "world/BuildingUIPos.h"
#include "world/IBuild.h"

class BuildingItemData;

class BuildingView : public IBuild, public IPoolReuse {
public:
    static constexpr const char* strTag = "BuildingItem";
    static constexpr const char* strBuildPointTag = "BuildPoint";

    std::string TypeName() const override { return "BuildingView"; }

    void SetData(BuildingItemData* data, const engine::Vec3& midPos);
    // Pieces 0 .. n-1 finished, the rest under construction, n = progress x BuildCount.
    void RefreshView() override;
    void StartBuild() override;
    BuildUI* Overlay() const override { return buildUI.get(); }
    // The part object is back from the pool for another world: every piece starts over.
    void OnReuse() override;
    void EndBuild();
    // Clears the overlays and returns the part object to the pool.
    void ClearData();
    void RefreshGraphAll();
    void RefreshGraph(int index);
    // Middle of piece `level`; outside the pieces, the last piece.
    engine::Vec3 GetLevelPos(int level) const;
    // The piece the overlay points at.
    BuildViewItem* Anchor() const { return anchor_; }

    BuildingItemData* BuildingData = nullptr;
    engine::Vec3 midPos{0.0f};
    std::unique_ptr<BuildUI> buildUI = std::make_unique<BuildUI>();
    std::vector<BuildViewItem*> buildingViewItems;
    std::vector<std::unique_ptr<BuildingViewItem>> views;
    int parkCount = 0;
    std::shared_ptr<BuildingUIPos> uiPos;

private:
    void MakePieces(BuildingItemData* data);
    void PlaceDecorations();
    BuildViewItem* anchor_ = nullptr;
};
