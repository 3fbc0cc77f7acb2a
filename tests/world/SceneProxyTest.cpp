// Scene proxies: doors that open for workers, decorations named by their object, build-point markers;
// and a map without a facility's point.

#include <filesystem>
#include <fstream>

#include "WorldFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Scene.h"
#include "framework/msg/Send.h"
#include "framework/proxy/PointProxy.h"
#include "framework/util/ObjectPool.h"
#include "model/factory/FactoryInfo.h"
#include "world/FactoryViewMgr.h"
#include "world/LiftPlatformView.h"
#include "world/MachineView.h"
#include "world/SceneProxies.h"

namespace fs = std::filesystem;

namespace {

// Drives scene proxies and facility views inside a booted game and checks the state they leave
// behind. The tests call BootWorld first, because the scene, the layer names and the facility data
// they use come from the running game. Most then build small object trees by hand, send events
// through direct method calls, step the game where work is spread over frames, and read back
// transforms, tags, layers and log lines. The last suite hands the view classes bare objects to
// show that their normal calls still run.
class SceneProxyTest : public WorldFixture {};

TEST_F(SceneProxyTest, ADoorOpensForWorkersAndClosesWhenTheLastOneLeaves) {
    BootWorld();
    engine::Scene& scene = engine::Scene::Current();
    engine::GameObject* go = scene.CreateObject("Door");
    engine::GameObject* panel = scene.CreateObject("Panel", &go->transform());
    auto* door = go->AddComponent<DoorProxy>();
    int people = engine::Layers::NameToLayer("People");
    ASSERT_GE(people, 0) << "the world names the workers' layer";
    // Figures differ only in their layer, which is what the door has to tell workers by. The
    // collider is returned because the trigger methods are called with it directly, so no physics
    // overlap is needed.
    auto make = [&](int layer) {
        engine::GameObject* o = scene.CreateObject("Figure");
        o->SetLayer(layer);
        return o->AddComponent<engine::BoxCollider>();
    };
    engine::Collider* a = make(people);
    engine::Collider* b = make(people);
    engine::Collider* crate = make(0);

    // Two enter and one leaves, so one worker is still inside: a door that closed on the first
    // exit would fail here.
    door->OnTriggerEnter(*a);
    door->OnTriggerEnter(*b);
    door->OnTriggerExit(*a);
    // The panel slides over several frames, so its height is read only after 40 steps, while
    // isOpen needs no such wait.
    game->Step(40);
    EXPECT_TRUE(door->isOpen);
    EXPECT_NEAR(panel->transform().localPosition().y, -1.224f, 1e-3f);
    door->OnTriggerExit(*b);
    game->Step(40);
    EXPECT_FALSE(door->isOpen);
    EXPECT_NEAR(panel->transform().localPosition().y, 0.0f, 1e-3f);

    // The last collider to leave is not a worker: the door stays as it is.
    door->OnTriggerEnter(*a);
    // The order matters: the worker leaves while the crate is still inside, and the crate's exit
    // is the last event.
    door->OnTriggerEnter(*crate);
    door->OnTriggerExit(*a);
    door->OnTriggerExit(*crate);
    EXPECT_TRUE(door->isOpen);

    // Recycled while open and taken out for another world: closed and empty, as when made.
    door->OnTriggerEnter(*a);
    // No step follows, so the panel must be back at height 0 at once instead of sliding there. A
    // head count carried over would no longer match the colliders inside.
    ObjectPool::StartOver(*go);
    EXPECT_FALSE(door->isOpen);
    EXPECT_EQ(door->peopleNum, 0);
    EXPECT_NEAR(panel->transform().localPosition().y, 0.0f, 1e-3f);
}

TEST_F(SceneProxyTest, DecorationsLoadTheModelOfTheirNameAndMapAlsoInLaterWorlds) {
    BootWorld();
    // The switch to world 2 comes before the proxy is added, so the expected model name is "Chip"
    // joined with map 2, giving Chip_w2.
    Send::SendMsg(SendType::NextWorld);
    game->Step(2);
    engine::GameObject* chip = engine::Scene::Current().CreateObject("Chip");
    chip->AddComponent<MatShowProxy>();
    game->Step(2);
    ASSERT_EQ(chip->transform().childCount(), 1);
    EXPECT_EQ(chip->transform().GetChild(0)->gameObject().name(), "Chip_w2");
}

TEST_F(SceneProxyTest, PlaceholderPiecesBecomeCopiesOfTheMarker) {
    // The marker template: its own child and layer show that a piece became a copy of it.
    fs::create_directories(fs::path(assets) / "Prefab/Tool");
    // Written before BootWorld so that the template is there when the game starts on this folder.
    // The stream is a temporary, so the file is flushed and closed at the end of the statement.
    std::ofstream(fs::path(assets) / "Prefab/Tool/BuildPoint.prefab.json")
        << R"({"name": "Marker", "layer": 5, "components": [{"type": "PointProxy"}], "children": [{"name": "Decal"}]})";
    BootWorld();
    engine::Scene& scene = engine::Scene::Current();
    struct Case {
        const char* objPoint;
        bool converted;
    };
    // The first path matches the file written above, without its Prefab folder and .prefab.json
    // ending. The other two must leave the piece alone and log it.
    for (Case c : {Case{"Tool/BuildPoint", true}, Case{"Tool/Missing", false}, Case{"", false}}) {
        engine::GameObject* root = scene.CreateObject("Tool");
        // Kept inactive while the tree is put together, since objPoint is assigned only after its
        // component has been added. SetActive(true) below then starts the conversion on a complete
        // tree.
        root->SetActive(false);
        engine::GameObject* part = scene.CreateObject("Part", &root->transform());
        part->AddComponent<BuildPointCreateProxy>();
        engine::GameObject* piece = scene.CreateObject("Socket", &part->transform());
        piece->SetTag("BuildingItem");
        piece->transform().SetPosition(engine::Vec3(1, 2, 3));
        root->AddComponent<BuildPointCreateMain>()->objPoint = c.objPoint;
        // Without this, the message logged by one failing case could satisfy the check of the
        // next.
        game->ClearLogs();
        root->SetActive(true);
        game->Step();
        // Still one child in each case: a converted piece is replaced, not joined by a marker
        // beside it.
        ASSERT_EQ(part->transform().childCount(), 1) << c.objPoint;
        engine::GameObject& marker = part->transform().GetChild(0)->gameObject();
        // The name stays that of the piece even after conversion, although the template calls
        // itself Marker.
        EXPECT_EQ(marker.name(), "Socket");
        if (!c.converted) {
            EXPECT_EQ(&marker, piece) << "the piece stays as it was: " << c.objPoint;
            EXPECT_TRUE(marker.CompareTag("BuildingItem"));
            EXPECT_TRUE(game->HasLog("no build points made")) << c.objPoint;
            continue;
        }
        EXPECT_TRUE(marker.CompareTag("BuildPoint"));
        // Layer 5 and the Decal child exist only in the template, while the position checked below
        // exists only on the piece: the copy has to combine both.
        EXPECT_EQ(marker.layer(), 5);
        EXPECT_NE(marker.transform().Find("Decal"), nullptr);
        EXPECT_NE(marker.GetComponent<Tallow::PointProxy>(), nullptr);
        EXPECT_EQ(marker.transform().position(), engine::Vec3(1, 2, 3));
    }
}

TEST_F(SceneProxyTest, AFacilityWithoutItsPointIsLoggedAndStillShown) {
    BootWorld();
    // Two switches lead from world 1 to factory 3; the assertion below stops the test if another
    // map is showing.
    Send::SendMsg(SendType::NextWorld);
    Send::SendMsg(SendType::NextWorld);
    game->Step(2);
    ASSERT_EQ(View()->factoryInfo->FactoryID, 3);
    BuildFacility(FacilityType::PressingMachine);
    EXPECT_TRUE(game->HasLog("<color=red>PressingMachine</color>"));
    // The cast also fails on a null view, so this checks both that a view exists and that it is a
    // machine's.
    EXPECT_NE(dynamic_cast<MachineView*>(View()->facilityViewCtrl->GetView(FacilityType::PressingMachine)),
              nullptr);
}

}  // namespace

namespace {

class BrokenAssetTest : public WorldFixture {};

// The facility data is real and only the objects are bare, so each failed lookup comes from the
// object tree. Both views go through the usual order: Init, SetData, updates, ClearData.
TEST_F(BrokenAssetTest, ObjectsMissingTheirNamedChildrenAreReportedAndKeepWorking) {
    BootWorld();
    engine::Scene& scene = engine::Scene::Current();
    // A world root without its platform or points.
    FactoryView bare(scene.CreateObject("Factory_9_1"));
    EXPECT_TRUE(game->HasLog("Factory_9_1 has no Core platform/Core platform with a renderer"));
    EXPECT_TRUE(game->HasLog("Factory_9_1 has no child Point"));
    bare.Update();
    bare.ClearData();
    // A lift and a machine without any of their parts.
    engine::GameObject* liftObj = scene.CreateObject("BrokenLift");
    auto* lift = liftObj->AddComponent<LiftPlatformView>();
    lift->Init();
    lift->SetData(Facility(FacilityType::AlloyPoint));
    EXPECT_TRUE(game->HasLog("BrokenLift lacks Model/Space_lift or Model/Storage"));
    // Without a rack there is no storage slot to return, so callers have to expect null here.
    EXPECT_EQ(lift->GetLastStorageTrans(0), nullptr);
    for (int i = 0; i < 120; ++i) lift->ViewUpdate();
    engine::GameObject* machineObj = scene.CreateObject("BrokenMachine");
    auto* machine = machineObj->AddComponent<MachineView>();
    machine->Init();
    machine->SetData(Facility(FacilityType::PressingMachine));
    // Stock goes in before the loop, so the updates run with material on a machine that has no
    // storage model.
    machine->AddMaterial(2);
    for (int i = 0; i < 120; ++i) {
        machine->ViewUpdate();
        game->Step();
    }
    EXPECT_TRUE(game->HasLog("BrokenMachine lacks Model/Storage"));
    lift->ClearData();
    machine->ClearData();
}

}  // namespace
