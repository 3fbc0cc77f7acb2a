/*
 * Runs the base class's level setup first, then sets CreateTime to 10 whatever the level.
 */
#include "model/facility/PortalData.h"

void PortalData::SetLevelData() {
    FacilityData::SetLevelData();
    CreateTime = 10.0f;
}
