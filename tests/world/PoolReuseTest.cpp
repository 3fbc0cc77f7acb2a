// Objects a later world takes back from the pool start over as if made for it: the shipped maps come
// round again in worlds 4 to 6, where the halo, the ring and the wall and floor pieces of worlds 1 to 3
// must not carry over what was built there.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "framework/camera/CameraCtrl.h"
#include "framework/camera/CameraViewMgr.h"
#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"
#include "model/building/BuildingInfo.h"
#include "model/builditem/BuildItemData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/RefBuildingItemData.h"
#include "support/TestGame.h"
#include "world/FactoryViewMgr.h"
#include "world/HideCtrl.h"
#include "world/PieceViewItems.h"

namespace {

using BUI = BuildingUnlockedItem;

class PoolReuseTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.SetWiring(
            [] { LocalSave::SetBool(SaveKeys::BaseTutorial::IsEndKey("BaseTutorialState"), true); });
        ASSERT_TRUE(game.Boot());
        ASSERT_TRUE(game.StepUntilReady());
        game.Step(2);
    }
    static BuildingInfo* Buildings() { return FactoryMgr::Instance().curFactoryInfo->buildingInfo.get(); }
    static BuildingViewCtrl* Views() {
        return FactoryViewMgr::Instance().currentFactoryView->buildingViewCtrl.get();
    }
    // The parts of `type`: only the structure, or all.
    static std::vector<BuildingItemData*> PartsOf(BuildingType type, bool structure) {
        std::vector<BuildingItemData*> out;
        for (BuildingItemData* p : Buildings()->BuildingItemDataList)
            if (p->RefData->BuildingType == type && (!structure || p->RefData->IsInfrastructure))
                out.push_back(p);
        return out;
    }
    // The area of `type`, taken out (from the pool once it was used before) by asking for a part's view.
    static engine::GameObject* Area(BuildingType type) {
        std::vector<BuildingItemData*> parts = PartsOf(type, false);
        if (parts.empty()) return nullptr;
        Views()->GetView(parts.front()->RefData->BuildingUnlockedItem);
        auto it = Views()->DicBuildingObj.find(type);
        return it != Views()->DicBuildingObj.end() && it->second ? &it->second->gameObject() : nullptr;
    }
    // Finishes every structural part of `type` as a finished build does.
    void Finish(BuildingType type) {
        for (BuildingItemData* p : PartsOf(type, true))
            if (p->BuildItemData->State() != BuildingState::BuildOver) p->BuildItemData->BuildComplete();
        game.Step(2);
    }
    void NextWorld() {
        Send::SendMsg(SendType::NextWorld);
        game.Step(2);
    }
    template <class T>
    static T* Find(engine::GameObject* area) {
        auto found = area ? area->GetComponentsInChildren<T>(true) : std::vector<T*>{};
        return found.empty() ? nullptr : found.front();
    }
    // The first part of the world drawn with pieces of kind `P` that carry something to switch.
    template <class P>
    static BUI PartWith(bool (*carries)(P&)) {
        for (BuildingItemData* p : Buildings()->BuildingItemDataList) {
            if (p->BuildItemData->State() != BuildingState::Lock) continue;
            BuildingView* v = Views()->GetView(p->RefData->BuildingUnlockedItem);
            if (!v) continue;
            for (auto& piece : v->views)
                if (auto* k = dynamic_cast<P*>(piece.get()); k && carries(*k))
                    return p->RefData->BuildingUnlockedItem;
        }
        return BUI::None;
    }
    static bool AnyColliderOn(BuildingView* v) {
        for (auto& piece : v->views)
            if (auto* w = dynamic_cast<WallViewItem*>(piece.get()))
                for (auto& c : w->colliders)
                    if (c && c->enabled()) return true;
        return false;
    }
    static bool AnyApplyOnScan(BuildingView* v) {
        for (auto& piece : v->views)
            if (auto* g = dynamic_cast<GroundViewItem*>(piece.get()))
                for (auto& r : g->regions)
                    if (r && r->applyOnScan) return true;
        return false;
    }

    TestGame game;
};

TEST_F(PoolReuseTest, WorldsFourToSixTakeTheirObjectsBackAsIfNew) {
    // Worlds 1 to 3: the energy centres and the ring are finished, and one wall and one floor of map 2.
    std::map<BuildingType, engine::GameObject*> firstAreas;
    engine::GameObject* ringArea = nullptr;
    BUI wall = BUI::None, floor = BUI::None;
    for (int world = 1; world <= 3; ++world) {
        for (BuildingType t : {BuildingType::EnergyCenter, BuildingType::SpaceRing}) {
            engine::GameObject* area = Area(t);
            if (!area) continue;
            Finish(t);
            if (auto* halo = Find<AniHideCtrl>(area)) {
                EXPECT_TRUE(halo->animator->enabled()) << "world " << world;
            }
            if (auto* ring = Find<SpaceRingHideCtrl>(area)) {
                EXPECT_TRUE(ring->StartShow);
                ringArea = area;
            }
        }
        if (world == 2) {
            wall = PartWith<WallViewItem>([](WallViewItem& w) { return !w.colliders.empty(); });
            floor = PartWith<GroundViewItem>([](GroundViewItem& g) { return !g.regions.empty(); });
            ASSERT_NE(wall, BUI::None);
            ASSERT_NE(floor, BUI::None);
            for (BUI item : {wall, floor})
                (*Buildings()->BuildingItemDataDic.Find(item))->BuildItemData->BuildComplete();
            game.Step(2);
            EXPECT_TRUE(AnyColliderOn(Views()->GetView(wall)));
            EXPECT_TRUE(AnyApplyOnScan(Views()->GetView(floor)));
        }
        NextWorld();
    }
    ASSERT_NE(ringArea, nullptr) << "map 2 has the space ring";

    // Worlds 4 to 6 show maps 1 to 3 again, nothing built yet.
    int halos = 0;
    for (int world = 4; world <= 6; ++world) {
        ASSERT_EQ(FactoryMgr::Instance().CurWorldID(), world);
        if (engine::GameObject* area = Area(BuildingType::EnergyCenter)) {
            if (auto* halo = Find<AniHideCtrl>(area)) {
                ++halos;
                EXPECT_FALSE(halo->animator->enabled())
                    << "no halo over the unbuilt centre of world " << world;
            }
        }
        if (world == 5) {
            engine::GameObject* area = Area(BuildingType::SpaceRing);
            ASSERT_EQ(area, ringArea) << "the ring's area comes back from the pool";
            auto* ring = Find<SpaceRingHideCtrl>(area);
            EXPECT_FALSE(ring->animator->enabled()) << "the ring does not glow before it is built";
            EXPECT_FALSE(ring->StartShow);
            EXPECT_FALSE(AnyColliderOn(Views()->GetView(wall))) << "an unbuilt wall lets workers through";
            EXPECT_FALSE(AnyApplyOnScan(Views()->GetView(floor))) << "an unbuilt floor stays out of scans";
            // Built in this world, the ring is shown to the player again.
            CameraCtrl* cam = CameraViewMgr::Instance().cameraCtrl.get();
            ASSERT_NE(cam, nullptr);
            cam->LookOut(false);
            Finish(BuildingType::SpaceRing);
            EXPECT_TRUE(ring->animator->enabled());
            EXPECT_TRUE(ring->StartShow);
            EXPECT_TRUE(cam->isLookOut) << "the camera reveal runs";
        }
        if (world < 6) NextWorld();
    }
    EXPECT_EQ(halos, 2) << "maps 1 and 3 have an energy centre with its halo";
}

}  // namespace
