#pragma once
// WorldFixture: the real game booted headless on the shipped tables with the small test world of
// tests/world/data laid over the shipped assets.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/TestGame.h"

class FactoryView;
class LiftPlatformView;
class MachineView;
class BuildingView;
class BuildingItemData;
class FacilityData;
enum class BuildingUnlockedItem : int32_t;
enum class FacilityType : int32_t;

class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Boots and runs start-up to its end; `dropMap` leaves that map's world asset out.
    void BootWorld(int dropMap = 0);

    FactoryView* View() const;
    BuildingView* PartView(BuildingUnlockedItem item) const;
    BuildingItemData* Part(BuildingUnlockedItem item) const;
    FacilityData* Facility(FacilityType type) const;
    LiftPlatformView* Lift(FacilityType type) const;
    // Builds one level of the facility at once and shows it.
    void BuildFacility(FacilityType type) const;

    std::unique_ptr<TestGame> game;
    std::string assets;
};
