#pragma once
// FacilityWindow: the facilities of the current world (material lifts, machines, portal) with their
// level, next level's costs and build / upgrade button, buildable ones first; the facility queue panel
// and the more-above / more-below hints (BuildListWindow).

#include <memory>
#include <vector>

#include "framework/window/BaseWindowWrapper.h"
#include "windows/BuildListWindow.h"
#include "windows/FacilityUIView.h"

class FacilityWindow : public BaseWindowWrapper<FacilityWindow, BuildListWindow> {
public:
    std::string TypeName() const override { return "FacilityWindow"; }
    ~FacilityWindow() override;

    std::vector<std::unique_ptr<FacilityUIView>> itemProxyList;

    void InitCtrl() override;
    void OnPreOpen() override;

    void RefreshList();
    void Refresh();
    void ScheduleChange(const MsgArgs& args) override;
    void SuccessAD(FacilityData* facility);

protected:
    void CollectRows(std::vector<BuildItemUIView*>& rows) override;
};
