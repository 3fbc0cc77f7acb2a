/*
 * Routes build events to the view of the item they concern. Each handler asks the subclass for
 * that view through BuildViewOf and does nothing when there is none, so an event for another kind
 * of build simply falls through.
 */
#include "world/BuildViewCtrl.h"

#include "model/builditem/BuildItemData.h"
#include "model/builditem/IBuildData.h"
#include "model/factory/FactoryInfo.h"
#include "world/FactoryView.h"
#include "world/IBuild.h"

BuildViewCtrl::BuildViewCtrl(engine::GameObject* root, FactoryView* view)
    : gameObject(root), transform(root ? &root->transform() : nullptr), factoryView(view) {}

void BuildViewCtrl::OnShowBuildUI(BuildItemData* item) {
    if (!item) return;
    FactoryInfo* world = factoryView ? factoryView->factoryInfo : nullptr;
    IBuildData* cur = world ? world->GetBuildData() : nullptr;
    // The comparison is by pointer, so the item must be the very object the current build holds.
    if (!cur || cur->GetBuildItem() != item) return;
    if (IBuild* view = BuildViewOf(item))
        if (BuildUI* ui = view->Overlay()) ui->ShowUI();
}

void BuildViewCtrl::OnCheckBuildStart(BuildItemData* item) {
    if (IBuild* view = BuildViewOf(item)) view->StartBuild();
}

void BuildViewCtrl::OnWaitBuildTimeChange(BuildItemData* item) {
    if (IBuild* view = BuildViewOf(item))
        if (BuildUI* ui = view->Overlay()) ui->RefreshBuildTime();
}

void BuildViewCtrl::RefreshBuildStateView(BuildItemData* item) {
    if (IBuild* view = BuildViewOf(item)) view->RefreshView();
}
