/*
 * Moves one piece through locked, under construction and finished by switching its object on or
 * off and swapping its material. SetData captures the original material and the anchor and resets
 * the piece to locked; SetState then applies later changes through Show. The first time a piece is
 * shown finished it plays a sound and a scale bounce, and a flag saved under its key, if it has
 * one, keeps that from repeating.
 */
#include "world/BuildViewItem.h"

#include "engine/core/FrameTime.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Scene.h"
#include "framework/core/CoDelegator.h"
#include "framework/lang/SoundMgr.h"
#include "framework/save/LocalSave.h"
#include "model/building/BuildingItemData.h"
#include "world/FactoryViewMgr.h"
#include "world/WorldGraph.h"

using engine::Vec3;

BuildViewItem::BuildViewItem(engine::GameObject* go)
    : gameObject(go), transform(go ? &go->transform() : nullptr) {
    if (!go) return;
    // A reused object keeps its marker from the last time.
    engine::Transform* mid = go->transform().Find("transMid");
    if (!mid) mid = &engine::Scene::Current().CreateObject("transMid", &go->transform())->transform();
    transMid = mid;
    par = go->GetComponentInChildren<engine::ParticleSystem>(true);
}

void BuildViewItem::SetState(BuildingState state) {
    // A repeated state is dropped, so refreshing a finished piece does not rescan or update the
    // graph again.
    if (state == buildingState) return;
    buildingState = state;
    if (state == BuildingState::BuildOver) {
        ApplyScan();
        RefreshGraph();
    }
    Show(state);
}

void BuildViewItem::SetData() {
    if (gameObject) meshRenderer = gameObject->GetComponent<engine::MeshRenderer>();
    if (meshRenderer) {
        // Taken before Show puts the construction material on, because the finished look is
        // restored from it.
        initMat = meshRenderer->sharedMaterial();
        if (transMid) transMid->SetPosition(WorldGraph::RendererBounds(*meshRenderer).center());
    } else if (transMid && transform) {
        transMid->SetPosition(transform->position());
    }
    SetUIPosFromMid();
    // The state is set directly because SetState would return early for a piece already marked
    // Lock, and its object would not be hidden.
    buildingState = BuildingState::Lock;
    Show(BuildingState::Lock);
}

void BuildViewItem::SetUIPosFromMid() {
    if (!transMid) return;
    Vec3 p = transMid->position();
    // Only x and z come from the marker. With UIPosY at 1.8 and the 1.62 that GetBuildUIPos adds,
    // the overlay sits at height 3.42.
    Vec3 ui(p.x, UIPosY, p.z);
    ListBuildingUIPos->SetData(ui, ui);
}

void BuildViewItem::Show(BuildingState state) {
    if (!gameObject) return;
    switch (state) {
        case BuildingState::Lock: gameObject->SetActive(false); break;
        case BuildingState::Building:
        case BuildingState::WaitBuildOver:
            if (meshRenderer) meshRenderer->SetSharedMaterial(FactoryViewMgr::Instance().matUp());
            gameObject->SetActive(true);
            break;
        case BuildingState::BuildOver:
            if (meshRenderer && initMat) meshRenderer->SetSharedMaterial(initMat);
            gameObject->SetActive(true);
            if (m_firstShow) {
                BuildShow();
                SaveShown();
            }
            break;
    }
}

void BuildViewItem::BuildFx() {
    if (par) par->Play();
}

void BuildViewItem::BuildShow() {
    // The piece's first completion ever, with its bounce: a loaded world's pieces stay silent.
    if (SoundMgr* sound = SoundMgr::Instance()) sound->PlaySound(kPieceSound);
    CoDelegator::Coroutine(CoBuildShow(transform, originalScale, targetScale, par));
}

// The routine is static and takes its parameters by value, so it keeps its own copies and does not
// need the piece to outlive it.
engine::Routine BuildViewItem::CoBuildShow(engine::Ref<engine::Transform> target, Vec3 originalScale,
                                           Vec3 targetScale, engine::Ref<engine::ParticleSystem> fx) {
    if (fx) fx->Play();
    const float half = scaleChangeTime * 0.5f;
    // Each leg lasts 0.25 s. With the default scales, the first leg at t = 0.125 gives 1 - 0.3 ×
    // 0.5 = 0.85; the second runs the same range backwards.
    for (int leg = 0; leg < 2; ++leg) {
        Vec3 from = leg == 0 ? originalScale : targetScale;
        Vec3 to = leg == 0 ? targetScale : originalScale;
        float t = 0.0f;
        while (t < half) {
            if (!target) co_return;
            target->SetLocalScale(from + (to - from) * (t / half));
            co_await engine::NextFrame();
            t += engine::FrameTime::Delta();
        }
    }
    // The loop leaves once t reaches half without drawing that point, so the exact original scale
    // is set here.
    if (target) target->SetLocalScale(originalScale);
}

void BuildViewItem::LoadFirstShow() {
    std::string key = GetKey();
    if (key.empty()) return;
    m_firstShow = LocalSave::GetInt(key, 1) == 1;
    LocalSave::SetInt(key, m_firstShow ? 1 : 0);
}

void BuildViewItem::SaveShown() {
    m_firstShow = false;
    std::string key = GetKey();
    if (!key.empty()) LocalSave::SetInt(key, 0);
}

void BuildingViewItem::SetData(BuildingItemData* data, int i) {
    // GetKey builds the key from buildingItemData, so the part must be stored before LoadFirstShow
    // reads the flag.
    buildingItemData = data;
    index = i;
    LoadFirstShow();
    SetData();
}

std::string BuildingViewItem::GetKey() const {
    return buildingItemData ? buildingItemData->GetSaveKey("BuildingViewItem") : std::string();
}
