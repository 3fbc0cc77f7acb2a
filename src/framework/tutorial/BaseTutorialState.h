#pragma once
// BaseTutorialState: the steps of the game's first-start tutorial, in the order the player meets them.

#include <cstdint>

enum class BaseTutorialState : int32_t {
    FollowUp = 0,           // watch the lift platform's first run
    BuildBuildingMain = 1,  // tap the station button
    BuildBuilding = 2,      // start a station part
    BuildFacilityMain = 3,  // tap the facility button
    BuildFacility = 4,      // start a facility
};

// The last step: a saved step past it is not one.
constexpr BaseTutorialState kLastTutorialStep = BaseTutorialState::BuildFacility;

const char* BaseTutorialStateName(BaseTutorialState state);
