#pragma once
// PortalData: the portal workers arrive through; its level sets the number of workers.

#include "model/facility/FacilityData.h"

class PortalData : public FacilityData {
public:
    using FacilityData::FacilityData;
    void SetLevelData() override;
};
