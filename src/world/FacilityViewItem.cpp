/*
 * Switches a facility between its real and its see-through model and supplies the places for
 * workers and overlays. The constructor finds the child objects once; SetData then places the
 * overlay points and starts with everything hidden. Show picks the model for a build state and
 * plays the completion bounce the first time the state is finished.
 */
#include "world/FacilityViewItem.h"

#include "engine/core/Log.h"
#include "framework/core/CoDelegator.h"
#include "model/facility/FacilityData.h"
#include "world/WorldGraph.h"

namespace {

// A missing child is logged and returned as null, so the users of these references test them
// first.
engine::Transform* Child(engine::GameObject* go, const char* path) {
    engine::Transform* t = go ? go->transform().Find(path) : nullptr;
    if (go && !t)
        engine::Log::Error(std::string("FacilityViewItem: ") + go->name() + " has no child \"" + path + "\"");
    return t;
}

}  // namespace

FacilityViewItem::FacilityViewItem(engine::GameObject* go) : BuildViewItem(go) {
    transModel = Child(go, "Model");
    transParent = Child(go, "Transparent");
    transMidPos = Child(go, "MidPos");
    transUIPos = Child(go, "UIPos");
    transSchedulePos = Child(go, "SchedulePos");
    par = nullptr;
    if (transModel) {
        // Searched directly and not through Child, so a model without this effect is not logged as
        // an error.
        if (engine::Transform* fx = transModel->Find("Complete"))
            par = fx->gameObject().GetComponent<engine::ParticleSystem>();
        for (engine::Collider* c : transModel->gameObject().GetComponents<engine::Collider>())
            colliders.emplace_back(c);
    }
    // Workers stand at the facility itself when it has no marked place.
    if (!transMidPos) transMidPos = transform;
}

void FacilityViewItem::SetData(FacilityData* data) {
    facilityData = data;
    meshRenderer = transModel ? transModel->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    if (transMid && transform) transMid->SetPosition(transform->position());
    // Falls back from the marked point to the facility's own position, then to the origin. The
    // schedule point falls back to the result.
    engine::Vec3 ui =
        transUIPos ? transUIPos->position() : (transform ? transform->position() : engine::Vec3(0));
    engine::Vec3 sched = transSchedulePos ? transSchedulePos->position() : ui;
    ListBuildingUIPos->SetData(ui, sched);
    LoadFirstShow();
    // Hidden until the owning view calls Show with the real state.
    Show(BuildingState::Lock, false);
}

// For Building, useTransparent true gives Model off and Transparent on; false, as in an upgrade,
// gives the reverse.
void FacilityViewItem::Show(BuildingState state, bool useTransparent) {
    auto set = [](engine::Ref<engine::Transform>& t, bool on) {
        if (t && t->gameObject().activeSelf() != on) t->gameObject().SetActive(on);
    };
    switch (state) {
        case BuildingState::Lock:
            set(transModel, false);
            set(transParent, false);
            break;
        case BuildingState::Building:
        case BuildingState::WaitBuildOver:
            set(transModel, !useTransparent);
            set(transParent, useTransparent);
            break;
        case BuildingState::BuildOver:
            set(transModel, true);
            set(transParent, false);
            // SaveShown follows at once, so later refreshes of a finished facility do not bounce
            // again.
            if (m_firstShow) {
                BuildShow();
                SaveShown();
            }
            break;
    }
}

std::string FacilityViewItem::GetKey() const {
    return facilityData ? facilityData->GetSaveKey("FacilityViewItem") : std::string();
}

void FacilityViewItem::BuildShow() {
    if (transModel) CoDelegator::Coroutine(CoBuildShow(transModel, originalScale, targetScale, par));
}

void FacilityViewItem::RefreshGraph() {
    if (meshRenderer) WorldGraph::UpdateGraphLater({WorldGraph::RendererBounds(*meshRenderer)}, true);
}
