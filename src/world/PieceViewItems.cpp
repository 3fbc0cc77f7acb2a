/*
 * Switches building pieces between hidden, under construction and finished, and brings finished
 * ones into the walking graph. Constructors collect the renderers, colliders or regions once, and
 * later calls work on those lists, skipping objects that have since gone. StartOver takes a
 * piece's colliders and regions out of play, ApplyScan puts them back, and RefreshGraph updates
 * the graph for that piece alone. Material changes and graph changes are separate steps: Show
 * touches no collider or region.
 */
#include "world/PieceViewItems.h"

#include "world/FactoryViewMgr.h"
#include "world/WorldGraph.h"

using engine::Vec3;

namespace {

// Renderers under the piece; the piece's own marker carries none.
std::vector<engine::Ref<engine::MeshRenderer>> RenderersOf(engine::GameObject* go) {
    std::vector<engine::Ref<engine::MeshRenderer>> out;
    if (!go) return out;
    for (engine::MeshRenderer* r : go->GetComponentsInChildren<engine::MeshRenderer>(true))
        out.emplace_back(r);
    return out;
}

template <class T>
std::vector<engine::Ref<T>> AllUnder(engine::GameObject* go) {
    std::vector<engine::Ref<T>> out;
    if (!go) return out;
    for (T* c : go->GetComponentsInChildren<T>(true)) out.emplace_back(c);
    return out;
}

void EnableColliders(const std::vector<engine::Ref<engine::Collider>>& colliders, bool on) {
    for (const auto& c : colliders)
        if (c) c->SetEnabled(on);
}

void SetApplyOnScan(const std::vector<engine::Ref<engine::GraphModifierRegion>>& regions, bool on) {
    for (const auto& r : regions)
        if (r) r->applyOnScan = on;
}

void ApplyRegions(const std::vector<engine::Ref<engine::GraphModifierRegion>>& regions) {
    for (const auto& r : regions)
        if (r) r->Apply();
}

// Passes on boxes rather than colliders, so the later update does not depend on the colliders
// still existing.
void UpdateOverColliders(const std::vector<engine::Ref<engine::Collider>>& colliders) {
    std::vector<engine::Bounds> boxes;
    for (const auto& c : colliders)
        if (c) boxes.push_back(c->bounds());
    WorldGraph::UpdateGraphLater(std::move(boxes), true);
}

}  // namespace

// The three lists run in parallel, one entry per renderer, and Show relies on equal indexes. The
// own materials have to be recorded here, before Show puts the construction material over them.
BuildViewItemChild::BuildViewItemChild(engine::GameObject* go) : BuildingViewItem(go) {
    meshRenderers = RenderersOf(go);
    for (const auto& r : meshRenderers) {
        materials.push_back(r->sharedMaterial());
        greyMats.push_back(nullptr);  // filled with the construction material when first shown
    }
    if (go) go->SetActive(false);
}

void BuildViewItemChild::SetData() {
    Vec3 sum(0.0f);
    int n = 0;
    for (const auto& r : meshRenderers) {
        if (!r) continue;
        sum += WorldGraph::RendererBounds(*r).center();
        ++n;
    }
    // The mean of the renderers' box centres, each counting the same whatever its size: centres at
    // x = 0 and x = 4 give 2. A piece without live renderers uses its own position, which also
    // avoids a division by zero.
    averageCenter = n > 0 ? sum / static_cast<float>(n) : (transform ? transform->position() : Vec3(0.0f));
    // The middle marker moves first, since the UI position is taken from it.
    if (transMid) transMid->SetPosition(averageCenter);
    SetUIPosFromMid();
    // A pooled piece shown for another world starts over from hidden.
    buildingState = BuildingState::Lock;
    Show(BuildingState::Lock);
}

void BuildViewItemChild::Show(BuildingState state) {
    if (!gameObject) return;
    switch (state) {
        case BuildingState::Lock: gameObject->SetActive(false); break;
        case BuildingState::Building:
        // Both states look the same: every renderer gets the shared construction material, and the
        // own ones stay in materials for BuildOver.
        case BuildingState::WaitBuildOver: {
            const auto& up = FactoryViewMgr::Instance().matUp();
            for (size_t i = 0; i < meshRenderers.size(); ++i) {
                greyMats[i] = up;
                if (meshRenderers[i]) meshRenderers[i]->SetSharedMaterial(up);
            }
            gameObject->SetActive(true);
            break;
        }
        case BuildingState::BuildOver:
            // A renderer recorded without a material is left as it is.
            for (size_t i = 0; i < meshRenderers.size(); ++i)
                if (meshRenderers[i] && materials[i]) meshRenderers[i]->SetSharedMaterial(materials[i]);
            gameObject->SetActive(true);
            // The appearance effect belongs to the first showing only; SaveShown follows it so
            // that the showing is recorded.
            if (m_firstShow) {
                BuildShow();
                SaveShown();
            }
            break;
    }
}

WallViewItem::WallViewItem(engine::GameObject* go) : BuildViewItemChild(go) {
    colliders = AllUnder<engine::Collider>(go);
    // The list must be filled before this call, which loops over it. Inside a constructor the call
    // reaches this class's own StartOver, not one of a class derived from it.
    StartOver();
}

void WallViewItem::StartOver() { EnableColliders(colliders, false); }

void WallViewItem::ApplyScan() { EnableColliders(colliders, true); }
void WallViewItem::RefreshGraph() { UpdateOverColliders(colliders); }

// Derives from the base item directly, so it has none of the material switching of
// BuildViewItemChild.
GroundViewItem::GroundViewItem(engine::GameObject* go) : BuildingViewItem(go) {
    regions = AllUnder<engine::GraphModifierRegion>(go);
    StartOver();
}

void GroundViewItem::StartOver() { SetApplyOnScan(regions, false); }

void GroundViewItem::ApplyScan() { SetApplyOnScan(regions, true); }
void GroundViewItem::RefreshGraph() { ApplyRegions(regions); }

WallGroundViewItem::WallGroundViewItem(engine::GameObject* go) : BuildViewItemChild(go) {
    colliders = AllUnder<engine::Collider>(go);
    regions = AllUnder<engine::GraphModifierRegion>(go);
    StartOver();
}

void WallGroundViewItem::StartOver() {
    EnableColliders(colliders, false);
    SetApplyOnScan(regions, false);
}

void WallGroundViewItem::ApplyScan() {
    EnableColliders(colliders, true);
    SetApplyOnScan(regions, true);
}

// Needs both updates: the regions apply themselves, while the area under the colliders is handed
// over as boxes.
void WallGroundViewItem::RefreshGraph() {
    ApplyRegions(regions);
    UpdateOverColliders(colliders);
}
