/*
 * Remembers the state of one overlay and forwards each call to a drawer that does the actual
 * drawing. The state is updated before forwarding, so it holds even with no drawer. SetData should
 * come before the show calls, since isShow turns true only when there is a target.
 */
#include "world/BuildUI.h"

#include "world/BuildingUIPos.h"

IBuildUIDrawer* BuildUI::Drawer() {
    // A null drawer is not final: the next call asks the service again.
    if (!drawer) drawer = BuildOverlays::Get().MakeDrawer();
    return drawer.get();
}

void BuildUI::SetData(BuildItemData* data, std::shared_ptr<IBuildUIPos> pos) {
    buildItemData = data;
    uiPos = std::move(pos);
    if (IBuildUIDrawer* d = Drawer()) d->SetData(data, uiPos);
}

void BuildUI::ShowUI() {
    isShow = buildItemData != nullptr;
    if (IBuildUIDrawer* d = Drawer()) d->ShowUI();
}

void BuildUI::ShowBuildUI() {
    isShow = buildItemData != nullptr;
    if (IBuildUIDrawer* d = Drawer()) d->ShowBuildUI();
}

void BuildUI::HideUI() {
    isShow = false;
    if (IBuildUIDrawer* d = Drawer()) d->HideUI();
}

void BuildUI::RefreshBuildTime() {
    ++timeRefreshes;
    if (IBuildUIDrawer* d = Drawer()) d->RefreshBuildTime();
}

void BuildUI::RefreshCurrency() {
    ++currencyRefreshes;
    if (IBuildUIDrawer* d = Drawer()) d->RefreshCurrency();
}

void BuildUI::SetPos() {
    if (IBuildUIDrawer* d = Drawer()) d->SetPos();
}

void BuildUI::ClearData() {
    isShow = false;
    buildItemData = nullptr;
    if (IBuildUIDrawer* d = Drawer()) d->ClearData();
}
