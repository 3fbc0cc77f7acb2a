#pragma once
// BuildUI: the progress overlay of one build, as the world views drive it. This keeps what the views
// tell it (target, anchor, shown or hidden, refresh counts); the drawn overlay itself hangs off these
// calls and belongs to the overlay windows, which make one drawer for each (BuildOverlays).

#include <memory>

#include "framework/service/Service.h"

class BuildItemData;
class IBuildUIPos;

// What draws an overlay; one per BuildUI.
class IBuildUIDrawer {
public:
    virtual ~IBuildUIDrawer() = default;
    virtual void SetData(BuildItemData* data, std::shared_ptr<IBuildUIPos> pos) = 0;
    virtual void ShowUI() = 0;
    virtual void ShowBuildUI() = 0;
    virtual void HideUI() = 0;
    virtual void RefreshBuildTime() = 0;
    virtual void RefreshCurrency() = 0;
    virtual void SetPos() = 0;
    virtual void ClearData() = 0;
};

// IBuildOverlays: the overlay windows above the world, which draw each BuildUI.
class IBuildOverlays {
public:
    virtual ~IBuildOverlays() = default;
    virtual std::unique_ptr<IBuildUIDrawer> MakeDrawer() = 0;
};

// Unbound: the overlay is only kept, not drawn (the world's own tests).
class NullBuildOverlays final : public IBuildOverlays {
public:
    std::unique_ptr<IBuildUIDrawer> MakeDrawer() override {
        log_.Reached("build overlays are kept but not drawn");
        return nullptr;
    }

private:
    NullServiceLog log_{"The build overlays"};
};

using BuildOverlays = Service<IBuildOverlays, NullBuildOverlays>;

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
    std::unique_ptr<IBuildUIDrawer> drawer;

private:
    IBuildUIDrawer* Drawer();
};
