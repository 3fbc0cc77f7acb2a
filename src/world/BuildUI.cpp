#include "world/BuildUI.h"

#include "world/BuildingUIPos.h"

void BuildUI::SetData(BuildItemData* data, std::shared_ptr<IBuildUIPos> pos) {
    buildItemData = data;
    uiPos = std::move(pos);
}

void BuildUI::ShowUI() { isShow = buildItemData != nullptr; }
void BuildUI::ShowBuildUI() { isShow = buildItemData != nullptr; }
void BuildUI::HideUI() { isShow = false; }
void BuildUI::RefreshBuildTime() { ++timeRefreshes; }
void BuildUI::RefreshCurrency() { ++currencyRefreshes; }
void BuildUI::SetPos() {}

void BuildUI::ClearData() {
    isShow = false;
    buildItemData = nullptr;
}
