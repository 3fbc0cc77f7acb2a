#pragma once
// BuildUI: the progress overlay of one build, as the world views drive it. This keeps what the views
// tell it (target, anchor, shown or hidden, refresh counts); the drawn overlay itself hangs off these
// calls and belongs to the overlay windows.

#include <memory>

class BuildItemData;
class IBuildUIPos;

class BuildUI {
public:
    void SetData(BuildItemData* data, std::shared_ptr<IBuildUIPos> pos);
    // The overlay of the current build.
    void ShowUI();
    // Materials are being delivered: the overlay opens on the material rows.
    void ShowBuildUI();
    void HideUI();
    void RefreshBuildTime();
    void RefreshCurrency();
    // Follows the anchor after it moved.
    void SetPos();
    void ClearData();

    BuildItemData* buildItemData = nullptr;
    std::shared_ptr<IBuildUIPos> uiPos;
    bool isShow = false;
    int currencyRefreshes = 0;
    int timeRefreshes = 0;
};
