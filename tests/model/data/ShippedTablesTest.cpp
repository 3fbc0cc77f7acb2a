// The design data the game ships: loads without a fault, keeps the rules the model relies on, and every
// world can be completed from a fresh start by a player who only builds what the windows offer.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "framework/base/ISingleton.h"
#include "framework/refdata/RefDataMgr.h"
#include "framework/refdata/RefLanguage.h"
#include "model/building/BuildingInfo.h"
#include "model/facility/FacilityInfo.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/ModelRefData.h"
#include "model/refdata/RefBuildingData.h"
#include "model/refdata/RefBuildingItemData.h"
#include "model/refdata/RefFacilityData.h"
#include "model/refdata/RefMap.h"
#include "support/TestProcess.h"

namespace fs = std::filesystem;

namespace {

// Loads the shipped tables in a clean state and checks them in two ways. Static tests go over the
// loaded rows and compare them with each other, with the raw table files, with a list of known row
// indexes, with the part prefabs and with the language table. The last test plays the worlds:
// PlayWorld repeatedly asks what is offered, lets ExpectNoTrap confirm that it can be supplied,
// and has Complete build one item until everything is unlocked. Failures inside these helpers end
// only the helper, so the loops look at HasFailure to stop.
const fs::path kAssets = fs::path(SW_MODEL_SOURCE_DIR) / "assets";

// Texts the windows set by key (the rest come from the tables' Name, Tittle and Content cells).
const std::vector<std::string> kWindowKeys = {"Build",
                                              "Upgrade",
                                              "Under Construction",
                                              "Queuing",
                                              "Lv{0}",
                                              "Max Level",
                                              "Finish all Lv{0} items",
                                              "Need to upgrade the previous items",
                                              "Need to unlock the space station item",
                                              "locked",
                                              "Need to unlock the previous items",
                                              "Need to unlock the facility item",
                                              "Queue Max",
                                              "No Ad Ready!",
                                              "Permanent"};

// Content rows of a shipped table file (lines from 3 on that are not blank).
int FileRows(const std::string& name) {
    // Counts rows straight from the file, independent of the loader, so that a row the loader
    // drops shows up as a difference. Binary mode keeps a trailing \r in the line.
    std::ifstream in(kAssets / "refdata" / (name + ".txt"), std::ios::binary);
    std::string line;
    int number = 0, rows = 0;
    while (std::getline(in, line)) {
        // An empty line does not advance the number, while a line holding just \r does, though it
        // is not counted as a row either.
        if (line.empty()) continue;
        ++number;
        if (number >= 3 && line.find_first_not_of(" \t\r") != std::string::npos) ++rows;
    }
    return rows;
}

// Gives each test freshly loaded tables and the helpers that judge and play a world. PlayWorld
// calls Load once more for each run, so that it begins with reset singletons.
class ShippedTablesTest : public ::testing::Test {
protected:
    void SetUp() override { Load(); }

    void Load() {
        // The order matters: old singletons go first, the asset root is set and the tables are
        // registered before InitBasic reads them.
        SingletonRegistry::ResetAllForTests();
        engine::AssetStore::ClearCache();
        engine::AssetStore::SetRoot(kAssets.string());
        // Cleared just before loading, so the captured lines that a test looks at come from this
        // load.
        game.ClearLogs();
        RegisterModelTables();
        RefDataMgr::Instance().InitBasic();
    }

    // The store of a material is built (level 1 or more), and so is the raw store a machine needs.
    static bool Available(FacilityInfo* facilities, EnumCurrencyType material, std::string& why) {
        // Looks up the store by material. On failure the text in why names the link of the supply
        // chain that is missing, which may lie several machines below the material asked for.
        FacilityStorageData* store = facilities->GetStorage(material);
        if (!store) {
            why = EnumName(material) + " has no facility that makes it";
            return false;
        }
        if (store->Level() < 1) {
            why = EnumName(material) + " needs the " + EnumName(store->RefData->FacilityType) +
                  ", not built yet";
            return false;
        }
        // A machine is only as good as its input, so the check goes on to its raw material and
        // ends at a store that is not a machine. The raw materials must therefore not form a loop.
        if (auto* machine = dynamic_cast<MachineStorageData*>(store))
            return Available(facilities, machine->EnumCurrencyTypeRaw, why);
        return true;
    }

    // Every item the windows offer now can be supplied; otherwise an ordered item would wait forever and
    // block the queue behind it.
    static void ExpectNoTrap(FactoryInfo* world, const std::string& when) {
        BuildingInfo* parts = world->buildingInfo.get();
        FacilityInfo* facilities = world->facilityInfo.get();
        for (BuildingItemData* part : parts->BuildingItemDataList) {
            // Parts not offered yet are skipped, as their materials may come from facilities the
            // player has still to build.
            if (!parts->IsCanBuild(part)) continue;
            for (EnumCurrencyType m : part->EnumCurrencyTypes) {
                std::string why;
                // EXPECT rather than ASSERT, so one run reports every item that cannot be
                // supplied.
                EXPECT_TRUE(Available(facilities, m, why))
                    << "map " << world->FactoryID << ": " << EnumName(part->RefData->BuildingUnlockedItem)
                    << " is offered " << when << " but " << why;
            }
        }
        for (FacilityData* facility : facilities->FacilityDataList) {
            // Facilities get the same check, for the price of the level that would be built next.
            if (!facilities->IsCanBuild(facility)) continue;
            for (EnumCurrencyType m : facility->buildItemData->BuildCurrencyTypeList) {
                std::string why;
                EXPECT_TRUE(Available(facilities, m, why))
                    << "map " << world->FactoryID << ": " << EnumName(facility->RefData->FacilityType)
                    << " level " << facility->Level() << " is offered " << when << " but " << why;
                FacilityStorageData* store = facilities->GetStorage(m);
                // Available is content with such a store once it has reached level 1, so this case
                // needs a check of its own.
                EXPECT_NE(store, facility)
                    << EnumName(facility->RefData->FacilityType)
                    << " costs its own product, which it cannot make while it is built";
            }
        }
    }

    // Orders, supplies and finishes one item the way the game does.
    static void Complete(FactoryInfo* world, IBuildData* item) {
        // Parts and facilities are the only items PlayWorld picks, so whatever is not a part can
        // be cast to FacilityData without a test.
        if (auto* part = dynamic_cast<BuildingItemData*>(item)) {
            ASSERT_TRUE(part->StartBuild());
        } else {
            ASSERT_TRUE(static_cast<FacilityData*>(item)->StartBuild());
        }
        // The queue was empty before, so the item just ordered must be the current build. The call
        // also brings it into Building, without which the deliveries below would be dropped.
        ASSERT_EQ(world->GetBuildData(), item);
        BuildItemData* build = item->GetBuildItem();
        // Each material arrives as one delivery of its full cost, and the last of them starts the
        // finishing wait.
        for (EnumCurrencyType m : build->BuildCurrencyTypeList)
            build->AddCurrency(m, build->GetCurrencyData(m)->CostCount, {});
        ASSERT_EQ(build->State(), BuildingState::WaitBuildOver);
        // Skips the wait instead of running frames.
        build->BuildComplete();
        // No current build may remain, or the next order would queue up behind it.
        ASSERT_EQ(world->GetBuildData(), nullptr);
    }

    // Plays a fresh world of map `factoryId` to its end. policy 0: parts first, 1: facilities first,
    // otherwise a random pick (seeded by the policy) among everything offered.
    void PlayWorld(int factoryId, int policy) {
        Load();
        FactoryMgr::Instance().Init();
        // Moves on world by world, reading curFactoryInfo anew each time because it changes with
        // the move. The id must belong to a map that exists, or the loop would not end by reaching
        // it.
        while (FactoryMgr::Instance().curFactoryInfo->FactoryID != factoryId)
            FactoryMgr::Instance().MoveToNextWorld();
        FactoryInfo* world = FactoryMgr::Instance().curFactoryInfo;
        // Each pair of map and policy has its own fixed seed, such as 3 x 7919 + 2 = 23759 for
        // policy 3 on map 2, so a failing order of builds can be repeated.
        std::mt19937 rng(static_cast<unsigned>(policy * 7919 + factoryId));
        int steps = 0;
        while (!world->buildingInfo->IsUnlockAll()) {
            // Stops a world that makes no headway: round 1000 fails, so at most 999 items are
            // built.
            ASSERT_LT(++steps, 1000) << "map " << factoryId << " does not finish";
            // The grade decides which parts are offered and rises by one step per check, so it is
            // brought up to date before the offers are read.
            world->buildingInfo->CheckGrade();
            world->buildingInfo->RefreshUsefulData();
            ExpectNoTrap(world, "after " + std::to_string(steps) + " builds");
            // Without this the play would go on after a trap and repeat the same report round
            // after round.
            if (HasFailure()) return;
            std::vector<IBuildData*> parts, facilities;
            for (BuildingItemData* p : world->buildingInfo->BuildingItemDataList)
                if (world->buildingInfo->IsCanBuild(p)) parts.push_back(p);
            for (FacilityData* f : world->facilityInfo->FacilityDataList)
                if (world->facilityInfo->IsCanBuild(f)) facilities.push_back(f);
            // Nothing on offer in an unfinished world is a dead end, for example two items that
            // each wait for the other.
            ASSERT_FALSE(parts.empty() && facilities.empty())
                << "map " << factoryId << ": nothing can be built, yet the world is not finished";
            IBuildData* pick = nullptr;
            // The fixed policies take the first offered item in list order. Policy 0 turns to a
            // facility only when no part is offered, and policy 1 does the reverse.
            if (policy == 0) {
                pick = !parts.empty() ? parts.front() : facilities.front();
            } else if (policy == 1) {
                pick = !facilities.empty() ? facilities.front() : parts.front();
            } else {
                std::vector<IBuildData*> all = parts;
                all.insert(all.end(), facilities.begin(), facilities.end());
                // The upper bound is inclusive, hence size() - 1; it cannot wrap around, because
                // the assertion above guarantees at least one item.
                pick = all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(rng)];
            }
            Complete(world, pick);
            // An ASSERT that fails in Complete returns only from there, so the failure has to be
            // picked up here.
            if (HasFailure()) return;
        }
    }

    TestProcess game;  // a clean process and captured log lines
};

TEST_F(ShippedTablesTest, LoadWithoutAFaultAndDropNoRow) {
    // Only errors count as faults; lines of other levels may appear.
    for (const auto& line : game.Logs()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    // A row that was skipped, or that shares its index with another, leaves the map smaller than
    // the file.
    EXPECT_EQ(static_cast<int>(RefMap::cacheMap.size()), FileRows("map"));
    EXPECT_EQ(static_cast<int>(RefBuildingData::cacheMap.size()), FileRows("buildingdata"));
    EXPECT_EQ(static_cast<int>(RefBuildingItemData::cacheMap.size()), FileRows("buildingitemdata"));
    EXPECT_EQ(static_cast<int>(RefFacilityData::cacheMap.size()), FileRows("facilitydata"));
    EXPECT_EQ(static_cast<int>(RefLanguage::cacheMap.size()), FileRows("language"));
    EXPECT_EQ(RefMap::cacheMap.size(), 3u);
}

TEST_F(ShippedTablesTest, RowIndexesStayStable) {
    // Each line of the list names a table, a row index and what that row must mean, for example
    // the form Cloister@1 for a building type and its map.
    std::ifstream in(fs::path(SW_MODEL_SOURCE_DIR) / "tests/model/data/shipped_rows.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream cells(line);
        std::string table, meaning;
        int index = 0;
        // Reading stops at white space, so a listed meaning cannot contain a space.
        cells >> table >> index >> meaning;
        // Stays empty when the row is gone or the table name is unknown, so both cases fail the
        // comparison.
        std::string now;
        if (table == "map") {
            if (auto* r = RefMap::cacheMap.Get(index)) now = r->MapName;
        } else if (table == "buildingdata") {
            if (auto* r = RefBuildingData::cacheMap.Get(index))
                now = EnumName(r->BuildingType) + "@" + std::to_string(r->WorldID);
        } else if (table == "buildingitemdata") {
            if (auto* r = RefBuildingItemData::cacheMap.Get(index))
                now = EnumName(r->BuildingUnlockedItem) + "@" + std::to_string(r->WorldID);
        } else if (table == "facilitydata") {
            if (auto* r = RefFacilityData::cacheMap.Get(index)) now = EnumName(r->FacilityType);
        }
        EXPECT_EQ(now, meaning) << table << " row " << index << " changed or disappeared";
        ++checked;
    }
    // An emptied list would pass the loop without a single comparison; this keeps the test from
    // succeeding that way.
    EXPECT_GT(checked, 100);
}

TEST_F(ShippedTablesTest, RowsKeepTheRulesOfTheModel) {
    std::set<BuildingType> typesUsed;
    std::set<BuildingUnlockedItem> partsUsed;
    std::set<EnumCurrencyType> produced;
    // The first pass collects every product, which the cost checks for parts and facilities below
    // rely on.
    for (const auto& [index, f] : RefFacilityData::cacheMap) {
        EXPECT_NE(f->FacilityType, FacilityType::None) << "facility " << index;
        if (f->ProdctionType_1 != EnumCurrencyType::None) {
            // Storage is looked up by material alone, so a material may have only one maker.
            EXPECT_TRUE(produced.insert(f->ProdctionType_1).second)
                << EnumName(f->ProdctionType_1) << " made twice";
        }
        EXPECT_GE(f->MaxLevel, 1) << "facility " << index;
        for (const ConsumableData& c : f->ListConsumable) {
            EXPECT_NE(c.EnumCurrencyType, EnumCurrencyType::None) << "facility " << index;
            EXPECT_GT(c.ConsumableBase, 0) << "facility " << index;
            // The addition may be 0 but not negative: a base of 10 with -4 per level would come to
            // 10 - 12 = -2 at level 3.
            EXPECT_GE(c.ConsumableAdd, 0) << "facility " << index;
        }
    }
    std::set<FacilityType> facilityTypes;
    for (const auto& [index, f] : RefFacilityData::cacheMap) facilityTypes.insert(f->FacilityType);
    // The set counts distinct types, so two rows of the same type would not raise the number.
    EXPECT_EQ(facilityTypes.size(), 9u) << "three points, five machines and the portal";

    for (const auto& [mapId, map] : RefMap::cacheMap) {
        std::map<BuildingType, const RefBuildingData*> buildings;
        for (const auto& [index, b] : RefBuildingData::cacheMap) {
            if (b->WorldID != mapId) continue;
            // A building type may appear on several maps, but just once on each.
            EXPECT_TRUE(buildings.emplace(b->BuildingType, b.get()).second)
                << "map " << mapId << " has two " << EnumName(b->BuildingType) << " rows";
            typesUsed.insert(b->BuildingType);
        }
        std::set<BuildingUnlockedItem> identities;
        std::map<BuildingType, bool> equipmentSeen;
        for (const auto& [index, p] : RefBuildingItemData::cacheMap) {
            if (p->WorldID != mapId) continue;
            const std::string name = EnumName(p->BuildingUnlockedItem);
            EXPECT_TRUE(identities.insert(p->BuildingUnlockedItem).second)
                << "map " << mapId << ": " << name << " twice";
            partsUsed.insert(p->BuildingUnlockedItem);
            EXPECT_TRUE(buildings.count(p->BuildingType)) << name << " has no building row on map " << mapId;
            // Searching backwards from position 0 can match only at the start, so 0 means the name
            // begins with the type, as Cloister_Frame does with Cloister_. The underscore keeps
            // out longer type names that merely start alike.
            EXPECT_EQ(name.rfind(EnumName(p->BuildingType) + "_", 0), 0u)
                << name << " is not a part of its building";
            // The cost of a part is its row amount times this count, so 0 would make it free.
            EXPECT_GE(p->BuildCount, 1) << name;
            EXPECT_GT(p->BuildTime, 0.0f) << name;
            EXPECT_FALSE(p->ListConsumable.empty()) << name;
            for (const ConsumableData& c : p->ListConsumable) {
                EXPECT_GT(c.ConsumableBase, 0) << name;
                EXPECT_TRUE(produced.count(c.EnumCurrencyType))
                    << name << " needs " << EnumName(c.EnumCurrencyType) << ", which no facility makes";
            }
            if (!p->IsInfrastructure) equipmentSeen[p->BuildingType] = true;
            if (p->IsInfrastructure) {
                // Equipment waits until the whole structure stands, so structural rows have to
                // come first within their building. A building without equipment so far reads as
                // false, since a missing map entry is created that way.
                EXPECT_FALSE(equipmentSeen[p->BuildingType])
                    << name << " is structural but follows equipment";
            }
        }
        // The opposite direction of the check above: every building row needs at least one part
        // row.
        for (const auto& [type, b] : buildings) {
            bool hasPart = false;
            for (const auto& [index, p] : RefBuildingItemData::cacheMap)
                hasPart = hasPart || (p->WorldID == mapId && p->BuildingType == type);
            EXPECT_TRUE(hasPart) << EnumName(type) << " on map " << mapId << " has no parts";
        }
    }
    // A second pass over the facilities, because one may cost a material whose maker stands in a
    // later row.
    for (const auto& [index, f] : RefFacilityData::cacheMap)
        for (const ConsumableData& c : f->ListConsumable)
            EXPECT_TRUE(produced.count(c.EnumCurrencyType))
                << "facility " << index << " needs an unmade material";
    // The types are gathered over all maps, so a type needs to appear on just one of them. One
    // value of the enum is left out of the count.
    EXPECT_EQ(static_cast<int>(typesUsed.size()), EnumCount<BuildingType>() - 1)
        << "every building type is used";
    EXPECT_EQ(static_cast<int>(partsUsed.size()), EnumCount<BuildingUnlockedItem>() - 1)
        << "every part is used";
}

TEST_F(ShippedTablesTest, MapsCarryTheirSpecialBuildings) {
    // Keeps table order, which the check for the last part depends on. The pointers lead into the
    // loaded table and hold only until it is loaded again.
    auto partsOf = [](int map, BuildingType type) {
        std::vector<const RefBuildingItemData*> parts;
        for (const auto& [index, p] : RefBuildingItemData::cacheMap)
            if (p->WorldID == map && p->BuildingType == type) parts.push_back(p.get());
        return parts;
    };
    // Map 1 replaces finished parts by merged models; its towers merge once every part stands, so all of
    // their parts are structural and the merged part comes last.
    for (auto [type, last] :
         {std::pair{BuildingType::CommsTower, BuildingUnlockedItem::CommsTower_Transmitter},
          std::pair{BuildingType::EnergyCenter, BuildingUnlockedItem::EnergyCenter_EnergyTop}}) {
        auto parts = partsOf(1, type);
        // Has to be an ASSERT, because parts.back() below must not be called on an empty list.
        ASSERT_FALSE(parts.empty()) << EnumName(type) << " belongs to map 1";
        for (auto* p : parts) EXPECT_TRUE(p->IsInfrastructure) << EnumName(p->BuildingUnlockedItem);
        EXPECT_EQ(parts.back()->BuildingUnlockedItem, last);
    }
    EXPECT_FALSE(partsOf(1, BuildingType::Ring_support).empty());
    // The space ring is on map 2, whose grades go past 6 so that the wide view can open.
    EXPECT_FALSE(partsOf(2, BuildingType::SpaceRing).empty());
    int topGrade = 0;
    for (const auto& [index, b] : RefBuildingData::cacheMap)
        if (b->WorldID == 2) topGrade = std::max(topGrade, b->BuildingGrade);
    EXPECT_GE(topGrade, 7);
}

TEST_F(ShippedTablesTest, PartViewsShowOnePiecePerBuildStep) {
    // Every part of every map has its prefab, whose direct children tagged "BuildingItem" are the pieces
    // its view reveals, one per build step.
    for (const auto& [index, p] : RefBuildingItemData::cacheMap) {
        // Cloister_Frame on map 1 gives Cloister_Frame_w1, looked for as
        // Prefab/World_1/Building/Cloister_Frame_w1.prefab.json.
        const std::string name = EnumName(p->BuildingUnlockedItem) + "_w" + std::to_string(p->WorldID);
        const fs::path file = kAssets / "Prefab" / ("World_" + std::to_string(p->WorldID)) / "Building" /
                              (name + ".prefab.json");
        std::ifstream in(file);
        ASSERT_TRUE(in) << "no part prefab " << file;
        // With exceptions turned off, malformed text gives a discarded value that is not an
        // object, so the next assertion can name the file instead of the parser throwing.
        const auto doc = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << file << " is not a JSON object";
        EXPECT_EQ(doc.value("name", ""), name);
        int pieces = 0;
        // A prefab without children counts 0 pieces. The object test comes first because value()
        // throws on anything else, and deeper levels are not searched.
        for (const auto& child : doc.value("children", nlohmann::json::array()))
            if (child.is_object() && child.value("tag", "") == "BuildingItem") ++pieces;
        EXPECT_EQ(pieces, p->BuildCount) << name;
    }
}

TEST_F(ShippedTablesTest, EveryShownTextHasAllLanguages) {
    // A set, so a text shared by several rows or windows is looked up once.
    std::set<std::string> keys(kWindowKeys.begin(), kWindowKeys.end());
    for (const auto& [i, b] : RefBuildingData::cacheMap) keys.insert(b->Name);
    for (const auto& [i, p] : RefBuildingItemData::cacheMap) keys.insert(p->Tittle);
    for (const auto& [i, f] : RefFacilityData::cacheMap) {
        keys.insert(f->Tittle);
        keys.insert(f->Content);
    }
    for (const std::string& key : keys) {
        const RefLanguage* row = RefLanguage::cacheMap.Get(key);
        // Ends the test at the first missing key, since the row is dereferenced right after.
        ASSERT_NE(row, nullptr) << "no language row for \"" << key << "\"";
        for (std::string_view column : RefLanguage::kColumns) {
            const std::string& text = *row->Column(column);
            EXPECT_FALSE(text.empty()) << key << " has no " << column << " text";
            // Both must have the placeholder or both must lack it: every translation of Lv{0}
            // needs {0}, and none of Build may contain it.
            EXPECT_EQ(key.find("{0}") != std::string::npos, text.find("{0}") != std::string::npos)
                << key << " / " << column << ": placeholders must match";
        }
    }
}

TEST_F(ShippedTablesTest, EveryWorldCanBeCompletedByBuildingWhatIsOffered) {
    for (int map = 1; map <= 3; ++map) {
        // Policies 0 and 1 are the fixed orders and 2 to 7 are six random ones, which makes 24
        // plays over the three maps.
        for (int policy = 0; policy < 8; ++policy) {
            PlayWorld(map, policy);
            // A recorded failure stays set for the whole test, so later plays would stop at their
            // first check anyway.
            if (HasFailure()) return;
        }
    }
}

}  // namespace
