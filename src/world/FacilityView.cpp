/*
 * Keeps one facility's model and overlay in step with its data. SetData builds the item, then
 * reads the production time and last shows the model for the current build state. StartBuild and
 * EndBuild repeat that last step when a build begins or finishes.
 */
#include "world/FacilityView.h"

#include "engine/core/Log.h"
#include "framework/msg/Send.h"
#include "model/facility/FacilityData.h"

// Each call makes a fresh item and destroys the earlier one, so the plain pointer buildViewItem
// has to be set again with it.
void FacilityView::MakeItem(FacilityData* data) {
    facilityData = data;
    BuildData = data;
    facilityViewItem = std::make_unique<FacilityViewItem>(&gameObject());
    buildViewItem = facilityViewItem.get();
    // The item goes first because it fills ListBuildingUIPos, which the overlay receives next.
    facilityViewItem->SetData(data);
    facilityViewItem->buildUI->SetData(data ? data->buildItemData.get() : nullptr,
                                       facilityViewItem->ListBuildingUIPos);
}

void FacilityView::SetData(FacilityData* data) {
    MakeItem(data);
    RefreshData();
    RefreshView();
}

void FacilityView::RefreshData() {
    if (facilityData) productTime = facilityData->CreateTime;
}

void FacilityView::RefreshView() {
    if (!facilityViewItem || !facilityData) return;
    // Level 0 means the first build, shown see-through; an upgrade from level 1 keeps the real
    // model.
    facilityViewItem->Show(facilityData->buildItemData->State(), facilityData->Level() <= 0);
}

void FacilityView::StartBuild() {
    if (BuildUI* ui = buildUI()) ui->ShowBuildUI();
    RefreshView();
}

void FacilityView::EndBuild() {
    if (BuildUI* ui = buildUI()) ui->HideUI();
    RefreshView();
    RefreshGraph();
    // Sent after this overlay is hidden, so that the next build target can show its own.
    Send::SendMsg(SendType::RefreshBuildUI);
}

void FacilityView::ClearData() {
    if (BuildUI* ui = buildUI()) ui->ClearData();
}

void FacilityView::RefreshGraph() {
    if (facilityViewItem) facilityViewItem->RefreshGraph();
}

engine::Transform* FacilityView::GetTransMid() const {
    return facilityViewItem ? facilityViewItem->GetTransMid() : &transform();
}

void PortalView::Init() {
    transPortalStart = transform().Find("Model/PortalPosStart");
    transPortalEnd = transform().Find("Model/PortalPosEnd");
    if (engine::Transform* t = transform().Find("Model/Portal"))
        parPortal = t->gameObject().GetComponent<engine::ParticleSystem>();
    if (engine::Transform* t = transform().Find("Model/SmokeDark"))
        parSmoke = t->gameObject().GetComponent<engine::ParticleSystem>();
    if (!transPortalStart || !transPortalEnd)
        engine::Log::Error("PortalView: " + gameObject().name() +
                           " lacks Model/PortalPosStart or Model/PortalPosEnd");
}
