/*
 * Turns a tutorial step into its enumerator's spelling, for use in log text; a value outside the
 * listed cases leaves the switch and gives "?".
 */
#include "framework/tutorial/BaseTutorialState.h"

const char* BaseTutorialStateName(BaseTutorialState state) {
    switch (state) {
        case BaseTutorialState::FollowUp: return "FollowUp";
        case BaseTutorialState::BuildBuildingMain: return "BuildBuildingMain";
        case BaseTutorialState::BuildBuilding: return "BuildBuilding";
        case BaseTutorialState::BuildFacilityMain: return "BuildFacilityMain";
        case BaseTutorialState::BuildFacility: return "BuildFacility";
    }
    return "?";
}
