/*
 * Gives model tests a throwaway world: tables written as text into a temporary folder, a save file
 * beside them, and a log of broadcast messages. A test writes its tables first, then Start loads
 * them and initialises the factory manager, which builds its state from them. Restart keeps the
 * folder and the save but resets the singletons, so whatever survives it has come from disk. The
 * asset store, the save and the managers are process-wide, so the order of opening, loading and
 * closing matters throughout.
 */
#include "model/ModelTestSupport.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

#include "engine/assets/AssetStore.h"
#include "engine/core/FrameTime.h"
#include "framework/base/ISingleton.h"
#include "framework/refdata/RefDataMgr.h"
#include "framework/save/LocalSave.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/ModelRefData.h"

namespace fs = std::filesystem;

// The header's extern declarations give these constants external linkage; by default a
// namespace-level const would be private to this source. The order of names must match the order
// of cells in the rows written below.
const std::vector<std::string> kBuildingColumns = {"Index",       "BuildingType", "WorldID",
                                                   "PreFacility", "Name",         "BuildingGrade"};
const std::vector<std::string> kPartColumns = {
    "Index",          "BuildingUnlockedItem", "WorldID",           "BuildCount",
    "BuildingType",   "BuildSegmType",        "BuildViewCompType", "IsInfrastructure",
    "ConsumableType", "ConsumableBase",       "BuildTime",         "Icon",
    "Tittle"};
const std::vector<std::string> kFacilityColumns = {
    "Index",           "FacilityType",  "DefUnlock",         "ConsumableType",
    "ConsumableBase",  "ConsumableAdd", "RawMaterialType_1", "RawMaterialNum_1",
    "ProdctionType_1", "ProductNum_1",  "MaxLevel",          "Icon",
    "Tittle",          "Content",       "BuildTime",         "Prebuilding",
    "PreFacility"};
const std::vector<std::string> kMapColumns = {"Index", "MapName"};

TempTables::TempTables() {
    static std::atomic<int> counter{0};
    // The process ID separates test processes running side by side, and the counter separates
    // several table sets within one process.
    root_ = fs::temp_directory_path() /
            ("sw-model-tables-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(root_ / "refdata");
}

TempTables::~TempTables() {
    // Cached assets may come from this folder, so they are dropped before it disappears.
    engine::AssetStore::ClearCache();
    // The error-code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void TempTables::Write(const std::string& name, const std::vector<std::string>& columns,
                       const std::vector<std::vector<std::string>>& rows) {
    // Cells are paired with columns purely by position and row length is not checked, so a row
    // must list its cells in full column order.
    std::string text = "test table\n";
    for (size_t i = 0; i < columns.size(); ++i) text += (i ? "\t" : "") + columns[i];
    text += "\n";
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) text += (i ? "\t" : "") + row[i];
        text += "\n";
    }
    WriteRaw(name, text);
}

void TempTables::WriteRaw(const std::string& name, const std::string& text) {
    // Binary mode keeps line ends exactly as given, and truncation replaces an earlier table of
    // the same name. The stream closes on return, so the text is on disk before Load can run.
    std::ofstream f(root_ / "refdata" / (name + ".txt"), std::ios::binary | std::ios::trunc);
    f << text;
}

void TempTables::Load() {
    // The cache is emptied before the root moves, so tables read from another folder are not
    // reused. Registration comes before InitBasic, which works over the registered tables.
    engine::AssetStore::ClearCache();
    engine::AssetStore::SetRoot(root_.string());
    RegisterModelTables();
    RefDataMgr::Instance().InitBasic();
}

void WriteSmallWorld(TempTables& tables) {
    tables.Write("buildingdata", kBuildingColumns,
                 {{"1", "Cloister", "1", "None", "Cloister", "0"},
                  {"2", "WorkRoom", "1", "PressingMachine", "Work room", "0"},
                  {"3", "ResearchRoom", "1", "None", "Research room", "1"},
                  {"4", "Cloister", "2", "None", "Cloister", "0"}});
    // Comma lists run in parallel: "Alloy,Chip" with "5,3" means 5 Alloy and 3 Chip. The last row
    // belongs to world 2, whose frame has the same name as the one in world 1.
    tables.Write("buildingitemdata", kPartColumns,
                 {{"1", "Cloister_Frame", "1", "4", "Cloister", "Frame", "Normal", "true", "Alloy,Chip",
                   "5,3", "1", "i1", "Frame"},
                  {"2", "Cloister_Floor", "1", "1", "Cloister", "Floor", "Ground", "true", "Alloy", "2", "1",
                   "i2", "Floor"},
                  {"3", "Cloister_Wall", "1", "1", "Cloister", "Wall", "Wall", "true", "Alloy", "2", "1",
                   "i3", "Wall"},
                  {"4", "Cloister_Locker", "1", "1", "Cloister", "Other", "Normal", "false", "Chip", "1", "1",
                   "i4", "Locker"},
                  {"5", "WorkRoom_Frame", "1", "1", "WorkRoom", "Frame", "Normal", "true", "Alloy", "1", "1",
                   "i5", "Frame"},
                  {"6", "WorkRoom_Energy", "1", "1", "WorkRoom", "Other", "Normal", "false", "Alloy", "1",
                   "1", "i6", "Energy"},
                  {"7", "ResearchRoom_Frame", "1", "1", "ResearchRoom", "Frame", "Normal", "true", "Alloy",
                   "1", "1", "i7", "Frame"},
                  {"8", "Cloister_Frame", "2", "1", "Cloister", "Frame", "Normal", "true", "Alloy", "1", "1",
                   "i1", "Frame"}});
    // Paired lists work here too: the PressingMachine has a base of 10 Alloy and 4 Chip, with 6
    // and 2 as the added amounts. It takes 2 Alloy as raw material for 1 AlloyPlate.
    tables.Write("facilitydata", kFacilityColumns,
                 {{"1", "AlloyPoint", "true", "Chip", "10", "6", "None", "0", "Alloy", "1", "5", "AlloyPoint",
                   "Alloy point", "", "2", "None", "None"},
                  {"2", "ChipPoint", "true", "Alloy", "10", "6", "None", "0", "Chip", "1", "5", "ChipPoint",
                   "Chip point", "", "2", "None", "None"},
                  {"3", "PressingMachine", "false", "Alloy,Chip", "10,4", "6,2", "Alloy", "2", "AlloyPlate",
                   "1", "5", "Pressing", "Pressing machine", "", "2", "Cloister", "None"},
                  {"4", "Portal", "false", "Alloy", "5", "5", "None", "0", "None", "0", "3", "Portal",
                   "Portal", "", "2", "None", "None"}});
    // World 3 has a map row but no buildings or parts, which gives tests an empty world.
    tables.Write("map", kMapColumns, {{"1", "Factory_1_1"}, {"2", "Factory_2_1"}, {"3", "Factory_3_1"}});
}

MsgRecorder::MsgRecorder(std::vector<SendType> kinds) {
    for (SendType type : kinds) {
        // Each listener lives in its own allocation because its address is registered; growing the
        // vector moves the pointers, not the listeners.
        listeners_.push_back(std::make_unique<Listener>(Listener{this, type}));
        Send::RegisterMsg(type, BroadcastCallBack(listeners_.back().get(), &Listener::On));
    }
}

MsgRecorder::~MsgRecorder() {
    // The callback is rebuilt from the same listener and method to match the registered one. This
    // runs before the member vector frees the listeners.
    for (auto& l : listeners_) Send::UnregisterMsg(l->type, BroadcastCallBack(l.get(), &Listener::On));
}

int MsgRecorder::Count(SendType type) const {
    int n = 0;
    for (const Entry& e : log)
        if (e.type == type) ++n;
    return n;
}

std::vector<SendType> MsgRecorder::Kinds() const {
    std::vector<SendType> kinds;
    // Repeats are kept in order of arrival, so a test can compare the whole sequence.
    for (const Entry& e : log) kinds.push_back(e.type);
    return kinds;
}

ModelTest::ModelTest() {
    // The save sits inside the tables folder and is removed along with it.
    savePath = (tables.root() / "save.db").string();
    LocalSave::Open(savePath);
}

// The body runs before the members are destroyed, so the save is closed before its folder is
// deleted.
ModelTest::~ModelTest() { LocalSave::Close(); }

void ModelTest::Start() {
    BeforeStart();
    tables.Load();
    FactoryMgr::Instance().Init();
}

void ModelTest::Restart() {
    // The save is closed while the managers still exist and reopened only after they are reset, so
    // Start builds fresh ones with the save already open. The table files stay in place and are
    // read again.
    LocalSave::Close();
    SingletonRegistry::ResetAllForTests();
    engine::FrameTime::Reset();
    LocalSave::Open(savePath);
    Start();
}

// Fetch this again after Restart, since a pointer taken earlier belongs to the managers that were
// torn down.
FactoryInfo* ModelTest::world() const { return FactoryMgr::Instance().curFactoryInfo; }

void ModelTest::Frame(float dt) { FactoryMgr::Instance().Update(dt); }
