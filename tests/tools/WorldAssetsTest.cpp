// The shipped world assets load without a fault and carry every child, component and tag the world
// views look up; the walkable grid scanned from them has the floor tags the workers rely on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/GameWiring.h"
#include "app/WindowedRun.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/nav/GraphModifierRegion.h"
#include "engine/nav/GridGraphSettings.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "framework/proxy/PointProxy.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Transform;

namespace {

const fs::path kAssets = fs::path(SW_ASSETS_DIR);

using Row = std::map<std::string, std::string>;

// Reads a tab-separated table into one map per row, keyed by column name. The second line of the
// file holds the column names; the first is passed over and data starts at the third. A file that
// cannot be opened gives no rows.
std::vector<Row> Table(const std::string& name) {
    std::ifstream in(kAssets / "refdata" / (name + ".txt"));
    std::vector<Row> rows;
    std::vector<std::string> head;
    std::string line;
    int number = 0;
    auto split = [](const std::string& l) {
        std::vector<std::string> cells;
        size_t a = 0;
        // Each tab ends a cell and the rest of the line is the last one, so empty cells keep their
        // place: "a", tab, tab, "b" splits into "a", "" and "b".
        for (size_t b; (b = l.find('\t', a)) != std::string::npos; a = b + 1)
            cells.push_back(l.substr(a, b - a));
        cells.push_back(l.substr(a));
        return cells;
    };
    while (std::getline(in, line)) {
        // Files with Windows line ends would otherwise carry the carriage return into the last
        // column's name and cells.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The count includes blank lines, so the column names must stand on the second physical
        // line.
        if (++number == 2) head = split(line);
        if (number < 3 || line.empty()) continue;
        auto cells = split(line);
        Row row;
        // A row shorter than the head just lacks its last columns. The tests read cells with
        // operator[], which then yields an empty string and needs a non-const row.
        for (size_t i = 0; i < head.size() && i < cells.size(); ++i) row[head[i]] = cells[i];
        rows.push_back(row);
    }
    return rows;
}

// Game component types of the world views; until they are registered the loader names and skips them.
const std::set<std::string> kViewTypes = {"DoorProxy", "RawMatProxy", "ProMatProxy", "AniHideCtrl",
                                          "SpaceRingHideCtrl"};

class WorldAssetsTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite: prefabs are found under the asset root and
    // built from registered component types, so both have to be in place before any Spawn.
    static void SetUpTestSuite() {
        engine::AssetStore::SetRoot(kAssets.string());
        RegisterPresentationModules();
        RegisterGameComponents();
    }

    // Collects what is logged at Error or above while a test runs, for TearDown to judge. The skip
    // notice for a type in kViewTypes is dropped; the same notice for another type still counts as
    // an error.
    void SetUp() override {
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level < engine::LogLevel::Error) return;
            std::string s(text);
            for (const auto& type : kViewTypes)
                if (s.find("(" + type + "): unknown component type skipped") != std::string::npos) return;
            errors_.push_back(s);
        });
    }

    // Fails the test if loading logged an error, even when its own checks passed. The sink goes
    // first, so what the clean-up logs is not counted, and the scene, navigation and asset cache
    // are emptied so that the next test loads afresh.
    void TearDown() override {
        engine::Log::RemoveSink(sink_);
        engine::Scene::Current().Clear();
        engine::Navigation::Active().Reset();
        engine::AssetStore::ClearCache();
        // The streamed text is evaluated only when the check fails, so front() is not reached on
        // an empty list.
        EXPECT_TRUE(errors_.empty()) << errors_.size() << " errors, first: " << errors_.front();
    }

    // Loads a prefab and places an instance in the scene. A failed load is recorded here and gives
    // null, which the callers stop on with ASSERT before they use the object.
    GameObject* Spawn(const std::string& path, Transform* parent = nullptr) {
        auto prefab = engine::AssetStore::LoadAs<engine::Prefab>(path, engine::AssetKind::Prefab);
        EXPECT_TRUE(prefab) << path;
        return prefab ? engine::Instantiate(prefab, parent) : nullptr;
    }

    // Takes a null object and passes the null on, so a lookup on a failed spawn reads as a missing
    // child.
    static Transform* Child(GameObject* go, const std::string& path) {
        return go ? go->transform().Find(path) : nullptr;
    }

    // Reads the prefab's source text instead of an instance, for facts the tests check in the file
    // itself. With exceptions turned off, text that does not parse gives a discarded value.
    static nlohmann::json Json(const std::string& path) {
        std::ifstream in(kAssets / (path + ".prefab.json"));
        return nlohmann::json::parse(in, nullptr, false);
    }

    std::vector<std::string> errors_;
    int sink_ = 0;
};

// The component type names anywhere in a prefab file.
std::set<std::string> TypesIn(const nlohmann::json& node) {
    // Gathers this node's types, then merges in those of its children recursively. A set is
    // enough, as the caller asks only whether a type occurs.
    std::set<std::string> out;
    for (const auto& c : node.value("components", nlohmann::json::array())) out.insert(c.value("type", ""));
    for (const auto& k : node.value("children", nlohmann::json::array())) out.merge(TypesIn(k));
    return out;
}

// Facility types that stand as lifts under the core platform. The tests treat them apart: they
// need no point under "Point" and are left out of the check of the facility prefabs.
const std::vector<std::string> kRawPoints = {"AlloyPoint", "ChipPoint", "EnergyBarPoint"};
const std::vector<std::string> kShipPoints = {"FighterCamera", "FighterStart", "FighterMid", "FighterTurn",
                                              "FighterEnd"};

// Goes through the map table and checks the root prefab of each map: first the points under
// "Point", then the three lifts under the core platform. A failed ASSERT ends the whole test, so
// later maps go unchecked, while a failed EXPECT lets the loop go on.
TEST_F(WorldAssetsTest, WorldRootsHaveThePlatformPointsAndLifts) {
    auto facilities = Table("facilitydata");
    for (auto& map : Table("map")) {
        SCOPED_TRACE("map " + map["Index"]);
        // The path is built from the row: Index 1 with MapName Factory_1_1 gives
        // "Prefab/World_1/Factory_1_1".
        GameObject* root = Spawn("Prefab/World_" + map["Index"] + "/" + map["MapName"]);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->name(), map["MapName"]);
        EXPECT_TRUE(root->GetComponent<engine::GridGraphSettings>());
        Transform* core = Child(root, "Core platform/Core platform");
        ASSERT_TRUE(core);
        EXPECT_TRUE(core->gameObject().GetComponent<engine::MeshRenderer>());
        Transform* points = Child(root, "Point");
        ASSERT_TRUE(points);
        // The wanted points are the five ship points plus one for each facility type that is not a
        // lift, so a new row in the facility table asks for a new point on every map.
        std::vector<std::string> wanted = kShipPoints;
        for (auto& f : facilities)
            if (std::find(kRawPoints.begin(), kRawPoints.end(), f["FacilityType"]) == kRawPoints.end())
                wanted.push_back(f["FacilityType"]);
        for (const auto& name : wanted) {
            Transform* p = points->Find(name);
            ASSERT_TRUE(p) << name;
            EXPECT_TRUE(p->gameObject().GetComponent<Tallow::PointProxy>()) << name;
        }
        for (const auto& type : kRawPoints) {
            SCOPED_TRACE(type);
            Transform* lift = core->Find(type);
            ASSERT_TRUE(lift);
            for (const char* path :
                 {"Model", "Transparent", "MidPos", "UIPos", "SchedulePos", "LostContact", "Model/Complete",
                  "Model/Storage", "Model/Space_lift", "Model/Space_lift/Storage"})
                EXPECT_TRUE(lift->Find(path)) << path;
            Transform* title = lift->Find("Quantity/Canvas/title");
            ASSERT_TRUE(title);
            EXPECT_TRUE(title->gameObject().GetComponent<engine::ui::Text>());
            EXPECT_GE(lift->Find("Model/Storage")->childCount(), 5);
            EXPECT_GE(lift->Find("Model/Space_lift/Storage")->childCount(), 1);
            // Counts the direct children of the platform by a part of their name, and only those
            // that carry a particle system; an effect nested deeper does not count.
            int flames = 0, sparks = 0;
            Transform* platform = lift->Find("Model/Space_lift");
            for (int i = 0; i < platform->childCount(); ++i) {
                GameObject& c = platform->GetChild(i)->gameObject();
                bool ps = c.GetComponent<engine::ParticleSystem>() != nullptr;
                if (c.name().find("Flame") != std::string::npos && ps) ++flames;
                if (c.name().find("Sparks") != std::string::npos && ps) ++sparks;
            }
            EXPECT_GE(flames, 4);
            EXPECT_GE(sparks, 1);
        }
    }
}

// Checks the prefab of each facility that is not a lift, partly on the spawned instance and partly
// in its JSON file.
TEST_F(WorldAssetsTest, FacilitiesHaveEveryChildTheirViewsFind) {
    for (auto& f : Table("facilitydata")) {
        const std::string type = f["FacilityType"];
        if (std::find(kRawPoints.begin(), kRawPoints.end(), type) != kRawPoints.end()) continue;
        SCOPED_TRACE(type);
        GameObject* go = Spawn("Prefab/Facility/" + type);
        ASSERT_TRUE(go);
        for (const char* path : {"Model", "Transparent", "MidPos", "UIPos", "SchedulePos", "Model/Complete"})
            EXPECT_TRUE(Child(go, path)) << path;
        EXPECT_TRUE(Child(go, "Model")->gameObject().GetComponent<engine::MeshRenderer>());
        EXPECT_TRUE(Child(go, "Model/Complete")->gameObject().GetComponent<engine::ParticleSystem>());
        auto json = Json("Prefab/Facility/" + type);
        // The portal has its own set of children and leaves the loop here, so the checks below for
        // the animator, the storage and the material proxies do not apply to it.
        if (type == "Portal") {
            for (const char* path :
                 {"Model/PortalPosStart", "Model/PortalPosEnd", "Model/Portal", "Model/SmokeDark"})
                EXPECT_TRUE(Child(go, path)) << path;
            continue;
        }
        auto* animator = Child(go, "Model")->gameObject().GetComponent<engine::Animator>();
        ASSERT_TRUE(animator);
        EXPECT_GT(animator->GetClipLength("Work"), 0);
        // The file is read by position: the model has to be the first child, which the next line
        // makes sure of before its components are searched.
        const auto& model = json["children"][0];
        ASSERT_EQ(model.value("name", ""), "Model");
        nlohmann::json params;
        for (const auto& c : model["components"])
            if (c.value("type", "") == "Animator") params = c["parameters"];
        // In the file the animator's parameters map a name to its kind. A missing or renamed
        // parameter reads as an empty string and fails here.
        EXPECT_EQ(params.value("Work", ""), "trigger");
        EXPECT_EQ(params.value("WorkEnd", ""), "trigger");
        EXPECT_EQ(params.value("Progress", ""), "float");
        // These two machines carry the "Arcss" effect where the others carry "Sparkss".
        const bool chip = type == "PackagingMachine" || type == "UpdaterMachine";
        for (const char* path :
             {"Model/Storage", "Model/SmokeDark", "Model/HealOnce", chip ? "Model/Arcss" : "Model/Sparkss"})
            EXPECT_TRUE(Child(go, path)) << path;
        // Taken from the file, since the loader skips a type that is not registered and the
        // instance would then lack it.
        auto types = TypesIn(json);
        EXPECT_TRUE(types.count("RawMatProxy") && types.count("ProMatProxy"));
    }
}

// Joins the building table with the item table: each area prefab must hold a point for every part
// of that building on that map.
TEST_F(WorldAssetsTest, AreasPlaceEveryPartAndMap1HasItsMergedModels) {
    auto items = Table("buildingitemdata");
    for (auto& b : Table("buildingdata")) {
        const std::string w = b["WorldID"], type = b["BuildingType"];
        SCOPED_TRACE(type + " on map " + w);
        GameObject* area = Spawn("Prefab/World_" + w + "/Area/" + type + "_w" + w);
        ASSERT_TRUE(area);
        EXPECT_TRUE(Child(area, "point"));
        for (auto& p : items) {
            // World and building type must both match, as the item table lists the parts of all
            // buildings together.
            if (p["WorldID"] != w || p["BuildingType"] != type) continue;
            Transform* at = Child(area, p["BuildingUnlockedItem"] + "_w" + w);
            ASSERT_TRUE(at) << p["BuildingUnlockedItem"];
            EXPECT_TRUE(at->gameObject().GetComponent<Tallow::PointProxy>());
            if (w != "1") continue;
            // The parts the world view replaces by a merged model on the first map.
            const std::string segm = p["BuildSegmType"], part = p["BuildingUnlockedItem"];
            // Decides which parts need a merged model: every part of Ring_support, two named
            // parts, and the Wall and Floor segments of buildings other than CommsTower and
            // EnergyCenter. A Wall segment of CommsTower therefore needs none, while
            // CommsTower_Transmitter does.
            bool merged =
                type == "Ring_support" || part == "CommsTower_Transmitter" ||
                part == "EnergyCenter_EnergyTop" ||
                (type != "CommsTower" && type != "EnergyCenter" && (segm == "Wall" || segm == "Floor"));
            if (merged) {
                // A part named Cloister_Wall, for example, is looked up as
                // "Prefab/World_1/Merge/Cloister_Wall_Merge_w1".
                EXPECT_TRUE(Spawn("Prefab/World_1/Merge/" + part + "_Merge_w1")) << part;
            }
        }
    }
}

TEST_F(WorldAssetsTest, PiecesFitTheirPartsViewType) {
    // What each piece class of the building views takes from a piece: Normal and Wall pieces their
    // renderers, Wall pieces colliders that start switched off, Ground pieces one renderer of their own and
    // the regions that tag the finished floor.
    for (auto& p : Table("buildingitemdata")) {
        const std::string w = p["WorldID"], part = p["BuildingUnlockedItem"], view = p["BuildViewCompType"];
        SCOPED_TRACE(part + "_w" + w);
        GameObject* go = Spawn("Prefab/World_" + w + "/Building/" + part + "_w" + w);
        ASSERT_TRUE(go);
        for (int i = 0; i < go->transform().childCount(); ++i) {
            GameObject& piece = go->transform().GetChild(i)->gameObject();
            // Only direct children with this tag are pieces; other children of the part are passed
            // over.
            if (piece.tag() != "BuildingItem") continue;
            EXPECT_FALSE(piece.GetComponentsInChildren<engine::MeshRenderer>(true).empty()) << piece.name();
            auto colliders = piece.GetComponentsInChildren<engine::BoxCollider>(true);
            // WallGround goes through this block and the next one, so its pieces must meet the
            // rules of both.
            if (view == "Wall" || view == "WallGround") {
                EXPECT_FALSE(colliders.empty()) << piece.name();
                for (auto* c : colliders) EXPECT_FALSE(c->enabled()) << piece.name();
            }
            if (view == "Ground" || view == "WallGround") {
                // Asks for a renderer on the piece itself, where the check above is content with
                // one further down.
                EXPECT_TRUE(piece.GetComponent<engine::MeshRenderer>()) << piece.name();
                auto regions = piece.GetComponentsInChildren<engine::GraphModifierRegion>(true);
                ASSERT_FALSE(regions.empty()) << piece.name();
                for (auto* r : regions) {
                    // The region has to start switched off, or a scan would tag the floor as
                    // finished before it is built. GridTagsFollowTheBuildingsFloorsAndWalls
                    // switches it on and then expects the same tag 3.
                    EXPECT_FALSE(r->applyOnScan) << piece.name();
                    EXPECT_TRUE(r->modifyTag && r->tag == 3) << piece.name();
                }
            }
        }
    }
}

// Spawns the eight material figures for every map, then loads the two sky materials and the
// upgrade material and checks their shader kinds.
TEST_F(WorldAssetsTest, MaterialFiguresAndMaterialsExist) {
    for (auto& map : Table("map"))
        for (const char* mat : {"Alloy", "Chip", "EnergyBar", "AlloyParts", "AlloyPlate", "AlloyS",
                                "PackagedChip", "SmartChip"}) {
            const std::string w = map["Index"];
            GameObject* go = Spawn("Prefab/World_" + w + "/Mat/" + mat + "_w" + w);
            ASSERT_TRUE(go) << mat;
            // The instance must keep the bare prefab name, with nothing added to it: "Alloy_w1"
            // for Alloy on map 1.
            EXPECT_EQ(go->name(), std::string(mat) + "_w" + w);
            EXPECT_TRUE(go->GetComponent<engine::MeshRenderer>()) << mat;
        }
    for (const char* sky : {"Material/SkyBox_01", "Material/SkyBox_02"}) {
        auto m = engine::Material::Load(sky);
        ASSERT_TRUE(m) << sky;
        EXPECT_EQ(m->shader, engine::ShaderKind::Sky);
        EXPECT_TRUE(m->HasProperty("_Rotation") && m->HasProperty("_Exposure")) << sky;
    }
    auto up = engine::Material::Load("Material/UpGrade");
    ASSERT_TRUE(up);
    EXPECT_EQ(up->shader, engine::ShaderKind::Hologram);
    EXPECT_TRUE(up->IsTranslucent());
}

// Scans the first map twice, with the Cloister's floor and walls unfinished and then finished, and
// compares tags and walkability at the same points. Tag 1 is the open deck, 2 a building's
// footprint and 3 a finished floor.
TEST_F(WorldAssetsTest, GridTagsFollowTheBuildingsFloorsAndWalls) {
    GameObject* root = Spawn("Prefab/World_1/Factory_1_1");
    // The area hangs under the map root and the parts under the area, so their local positions add
    // up to the place in the world that the scan sees.
    GameObject* area = Spawn("Prefab/World_1/Area/Cloister_w1", root ? &root->transform() : nullptr);
    ASSERT_TRUE(root && area);
    std::map<std::string, GameObject*> part;
    for (const char* name : {"Cloister_Floor", "Cloister_Wall"}) {
        part[name] = Spawn(std::string("Prefab/World_1/Building/") + name + "_w1", &area->transform());
        ASSERT_TRUE(part[name]);
    }
    auto& nav = engine::Navigation::Active();
    ASSERT_TRUE(nav.Scan());
    // Gives the tag of the node nearest to a point, or -1 when there is none. The search has no
    // constraint, so a blocked node is found as well and the answer is not taken from a walkable
    // neighbour.
    auto tagAt = [&](engine::Vec3 p) {
        engine::NNInfo n = nav.GetNearest(p, engine::NNConstraint::None());
        return n ? nav.graph().node(n.node).tag : -1;
    };
    auto walkableAt = [&](engine::Vec3 p) {
        engine::NNInfo n = nav.GetNearest(p, engine::NNConstraint::None());
        return n && nav.graph().node(n.node).walkable;
    };
    const engine::Vec3 centre = area->transform().position();
    // The points are offsets from the building's centre: this one lies 3.0 along z, where the wall
    // will stand, and the deck is probed at 4.7, beyond it.
    const engine::Vec3 backWall = centre + engine::Vec3(-1.6f, 0, 3.0f);
    EXPECT_EQ(tagAt({0, 0, 4}), 1) << "hub";
    EXPECT_EQ(tagAt(centre + engine::Vec3(0, 0, 4.7f)), 1) << "deck around the building";
    EXPECT_EQ(tagAt(centre), 2) << "footprint before its floor";
    EXPECT_TRUE(walkableAt(backWall)) << "no wall yet";
    EXPECT_FALSE(walkableAt({0, 0, 60})) << "space";

    // Finish the floor and the walls as their views do.
    for (auto* r : part["Cloister_Floor"]->GetComponentsInChildren<engine::GraphModifierRegion>(true))
        r->applyOnScan = true;
    // The wall colliders start switched off, as PiecesFitTheirPartsViewType checks, which is why
    // the same spot was walkable in the first scan.
    for (auto* c : part["Cloister_Wall"]->GetComponentsInChildren<engine::BoxCollider>(true))
        c->SetEnabled(true);
    // The changes above reach the graph through a new scan; without it the checks below would
    // still read the old nodes.
    ASSERT_TRUE(nav.Scan());
    EXPECT_EQ(tagAt(centre), 3) << "finished floor";
    EXPECT_FALSE(walkableAt(backWall)) << "finished wall";
    engine::Path path;
    // With the walls now solid, a route from the hub to the centre shows that they leave an
    // opening.
    EXPECT_TRUE(nav.FindPath({0, 0, 4}, centre, path)) << "through the door";
}

}  // namespace
