#include "WorldFixture.h"

#include <filesystem>

#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "model/building/BuildingInfo.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "world/FactoryViewMgr.h"
#include "world/LiftPlatformView.h"

namespace fs = std::filesystem;

namespace {

// Mirrors the folders of `from` in `to` and links its files; files already there win.
void Overlay(const fs::path& from, const fs::path& to, const std::string& skip = {}) {
    for (const auto& e : fs::directory_iterator(from)) {
        if (e.path().filename() == skip) continue;
        fs::path target = to / e.path().filename();
        if (e.is_directory()) {
            fs::create_directories(target);
            Overlay(e.path(), target);
        } else if (!fs::exists(fs::symlink_status(target))) {
            fs::create_symlink(e.path(), target);
        }
    }
}

}  // namespace

void WorldFixture::SetUp() {
    game = std::make_unique<TestGame>();
    assets = game->dataDir() + "/assets";
    fs::create_directories(assets);
    Overlay(fs::path(SW_WORLD_FIXTURE), assets);
    // The shipped tables, scene, windows and materials; the world itself is only the test world.
    Overlay(fs::path(SW_SOURCE_DIR_ASSETS), assets, "Prefab");
}

void WorldFixture::TearDown() { game.reset(); }

void WorldFixture::BootWorld(int dropMap) {
    if (dropMap > 0) fs::remove_all(fs::path(assets) / "Prefab" / ("World_" + std::to_string(dropMap)));
    // These tests watch the world on its own: the first start's tutorial (which holds the lift at the top
    // for the camera) counts as done.
    game->SetWiring([] { LocalSave::SetBool(SaveKeys::BaseTutorial::IsEndKey("BaseTutorialState"), true); });
    ASSERT_TRUE(game->Boot({"--assets", assets}));
    ASSERT_TRUE(game->StepUntilReady());
    game->Step(2);
}

FactoryView* WorldFixture::View() const { return FactoryViewMgr::Instance().currentFactoryView; }

BuildingView* WorldFixture::PartView(BuildingUnlockedItem item) const {
    return View() ? View()->buildingViewCtrl->GetView(item) : nullptr;
}

BuildingItemData* WorldFixture::Part(BuildingUnlockedItem item) const {
    auto* found = FactoryMgr::Instance().curFactoryInfo->buildingInfo->BuildingItemDataDic.Find(item);
    return found ? *found : nullptr;
}

FacilityData* WorldFixture::Facility(FacilityType type) const {
    return FactoryMgr::Instance().curFactoryInfo->facilityInfo->GetFacilityDataByFacilityType(type);
}

LiftPlatformView* WorldFixture::Lift(FacilityType type) const {
    return View() ? dynamic_cast<LiftPlatformView*>(View()->facilityViewCtrl->GetView(type)) : nullptr;
}

void WorldFixture::BuildFacility(FacilityType type) const {
    Facility(type)->BuildAll();
    Send::SendMsg(SendType::RefreshFacilityView, {MsgArg(type)});
}
