// The real executable with the bot on damaged input: a save file that is not a store, a save full of bad
// values, and damaged tables. Each run ends by itself within its bound, with the game's own error lines;
// a save is recovered and played on, and tables that leave nothing to play stop the game at start-up
// (exit 1) with the reason.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {
// Wall seconds a run may take before it counts as a hang (sanitizer builds included).
constexpr int kHangSeconds = 240;
constexpr int kTimedOut = 124;  // timeout(1)'s code for a run it had to stop

struct RunResult {
    int code = -1;
    std::string out;
};

RunResult Exec(const std::string& args) {
    const std::string cmd =
        "timeout -k 5 " + std::to_string(kHangSeconds) + " " + SW_GAME_EXE + " " + args + " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Orders the bot made, from its summary line.
int Orders(const std::string& out) {
    std::smatch m;
    return std::regex_search(out, m, std::regex(R"((\d+) orders;)")) ? std::stoi(m[1]) : -1;
}

class Scratch {
public:
    Scratch() {
        std::string tmpl = (fs::temp_directory_path() / "starwright-corrupt-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data()) ? tmpl : (fs::temp_directory_path() / "starwright-corrupt").string();
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string operator/(const std::string& name) const { return (fs::path(dir_) / name).string(); }

private:
    std::string dir_;
};

void Write(const std::string& file, const std::string& text) {
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bot for `seconds` of game time at the coarsest step, on `data`.
std::string BotArgs(const std::string& data, int seconds, const std::string& more = "") {
    return "--headless --autoplay --ads off --fixed-dt 0.3333 --seconds " + std::to_string(seconds) +
           " --log-level error --data-dir " + data + " " + more;
}
}  // namespace

TEST(AutoPlayCorruptInput, ASaveThatIsNotAStoreIsMovedAsideAndTheGameStartsFresh) {
    Scratch s;
    std::string junk(6000, '\0');
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 7919 + 13) % 251);
    Write(s / "data/save.db", junk);
    RunResult r = Exec(BotArgs(s / "data", 300));
    ASSERT_NE(r.code, kTimedOut) << "a hang:\n" << r.out;
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("is not a valid store"), std::string::npos) << r.out;
    bool kept = false;
    for (const auto& e : fs::directory_iterator(s / "data"))
        if (e.path().filename().string().rfind("save.db.corrupt-", 0) == 0)
            kept = Read(e.path().string()) == junk;
    EXPECT_TRUE(kept) << "the damaged file is kept as it was, beside the new save";
    EXPECT_GT(Orders(r.out), 5) << r.out;
}

TEST(AutoPlayCorruptInput, BadValuesInTheSaveAreLoggedAndTheBotPlaysOn) {
    Scratch s;
    // Values no game writes: states and levels out of range, negative and huge counts, broken lists, texts
    // where numbers belong.
    Write(s / "bad.json", R"({
        "Building_BuildItem_BuildingItemData_1_1": 77,
        "BuildCurrencyData_Building_BuildItem_BuildingItemData_2_1_Alloy_Alloy": -5000,
        "BuildCurrencyData_Building_BuildItem_BuildingItemData_3_1_Alloy_Alloy": 2147483647,
        "BUILDING_RECORD_LIST_1": "garbage[",
        "BUILDING_BUILDID_1": "{\"target\":[2147483647]}",
        "BUILDING_LEFTTIME_1": "{\"target\":[1e30, -5, \"x\"]}",
        "FACILITY_RECORD_LIST_1": "{\"target\":[1, 1, 99, -3]}",
        "STORAGE_KEY_FacilityData_1_1": -100,
        "STORAGE_KEY_FacilityData_2_1": 2147483647,
        "FACILITY_LEVEL_FacilityData_3_1": 999,
        "GameCount": -7,
        "FeaturesOpenID_BaseTutorialState": 1000,
        "OfflineDate": "yesterday",
        "CurLanguage": 12345,
        "ADRewardInfo_Time_Manager": -99999,
        "CUR_WORLD_ID_KEY": "one"
    })");
    RunResult import = Exec("--import-save " + (s / "bad.json") + " --data-dir " + (s / "data"));
    ASSERT_EQ(import.code, 0) << import.out;
    RunResult r = Exec(BotArgs(s / "data", 1200));
    ASSERT_NE(r.code, kTimedOut) << "a hang:\n" << r.out;
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("the game is stuck"), std::string::npos) << r.out;
    EXPECT_GT(Orders(r.out), 20) << r.out;
    for (const char* named : {"Building_BuildItem_BuildingItemData_1_1", "STORAGE_KEY_FacilityData_1_1",
                              "FACILITY_LEVEL_FacilityData_3_1", "BUILDING_RECORD_LIST_1", "OfflineDate"})
        EXPECT_NE(r.out.find(named), std::string::npos) << "no error line names " << named << "\n" << r.out;
}

namespace {
struct BadTable {
    const char* name;
    const char* file;  // under refdata/
    std::function<std::string(const std::string&)> damage;
    const char* error;  // the loader's line, naming the table and the line
    int code;           // 0: plays on with what is left; 1: nothing to play, stopped at start-up
};

void PrintTo(const BadTable& c, std::ostream* os) { *os << c.name; }

const BadTable kTables[] = {
    // The last row cut short: the loader names the bad cell and the rest plays on.
    {"LastPartCutMidRow", "buildingitemdata.txt",
     [](const std::string& t) {
         const size_t last = t.rfind('\n', t.size() - 2) + 1;
         return t.substr(0, last + (t.size() - last) / 3);
     },
     "CommsTow", 0},
    // Cut in the middle: map 3 is left without parts.
    {"PartsCutInHalf", "buildingitemdata.txt", [](const std::string& t) { return t.substr(0, t.size() / 2); },
     "refdata/buildingitemdata has no parts for map 3", 1},
    {"NoMaps", "map.txt", [](const std::string&) { return std::string(); },
     "refdata/map line 1: the table is empty", 1},
    {"NoFacilities", "facilitydata.txt", [](const std::string&) { return std::string(); },
     "refdata/facilitydata line 1: the table is empty", 1},
    // Every world would count as complete the moment it starts, one after another.
    {"NoParts", "buildingitemdata.txt", [](const std::string&) { return std::string(); },
     "refdata/buildingitemdata line 1: the table is empty", 1},
};

class AutoPlayBadTable : public ::testing::TestWithParam<BadTable> {};
}  // namespace

TEST_P(AutoPlayBadTable, EndsWithTheGamesOwnErrorNotAHang) {
    const BadTable& c = GetParam();
    Scratch s;
    // The shipped assets, with one table damaged.
    const fs::path assets(SW_ASSETS_DIR);
    fs::create_directories(s / "assets/refdata");
    for (const auto& e : fs::directory_iterator(assets))
        if (e.path().filename() != "refdata")
            fs::create_directory_symlink(e.path(), s / ("assets/" + e.path().filename().string()));
    for (const auto& e : fs::directory_iterator(assets / "refdata"))
        fs::copy_file(e.path(), s / ("assets/refdata/" + e.path().filename().string()));
    const std::string table = s / (std::string("assets/refdata/") + c.file);
    Write(table, c.damage(Read(table)));

    RunResult r = Exec(BotArgs(s / "data", 900, "--assets " + (s / "assets")));
    ASSERT_NE(r.code, kTimedOut) << "a hang:\n" << r.out;
    EXPECT_EQ(r.code, c.code) << r.out;
    EXPECT_NE(r.out.find(c.error), std::string::npos) << r.out;
    if (c.code == 1) {
        EXPECT_NE(r.out.find("The game's data is damaged"), std::string::npos) << r.out;
    }
    if (c.code == 0) {
        EXPECT_GT(Orders(r.out), 10) << r.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, AutoPlayBadTable, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<BadTable>& info) { return info.param.name; });

namespace {
struct BadAsset {
    const char* name;
    const char* file;  // under assets/
    std::function<std::string(const std::string&)> damage;
    const char* error;  // names the asset (and line, for a table)
};

void PrintTo(const BadAsset& c, std::ostream* os) { *os << c.name; }

std::string Cut(const std::string& t) { return t.substr(0, t.size() / 2); }
std::string Replace(std::string t, const std::string& from, const std::string& to) {
    const size_t at = t.find(from);
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
}

// Each one leaves nothing to play: the game stops at start-up with the reason, exit 1.
const BadAsset kAssets[] = {
    {"WorldPrefab", "Prefab/World_1/Factory_1_1.prefab.json", Cut, "Prefab/World_1/Factory_1_1"},
    {"UiRoot", "UI/Prefab/UIRoot.prefab.json", Cut, "UI/Prefab/UIRoot"},
    {"MainWindow", "UI/Win_MainWindow.prefab.json", Cut, "UI/Win_MainWindow"},
    {"StationWindow", "UI/Win_SSWindow.prefab.json", Cut, "UI/Win_SSWindow"},
    {"SceneWithoutLaunch", "Scene/Main.prefab.json",
     [](const std::string& t) { return Replace(t, "\"type\": \"Launch\"", "\"type\": \"Lunch\""); },
     "no Launch object"},
    {"MapNamingNoAsset", "refdata/map.txt",
     [](const std::string& t) { return Replace(t, "Factory_2_1", "Factory_2_9"); },
     "refdata/map line 4: MapName Factory_2_9 names no asset (Prefab/World_2/Factory_2_9.prefab.json)"},
};

class AutoPlayBadAsset : public ::testing::TestWithParam<BadAsset> {};

// The shipped assets as links, every folder real, with `damaged` written in place of its file.
void MirrorAssets(const fs::path& from, const fs::path& to, const fs::path& damaged,
                  const std::string& text) {
    fs::create_directories(to);
    // Error codes throughout: other tests may add and remove scratch files under the shipped folder
    // while this one walks it.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(from, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path rel = fs::relative(it->path(), from, ec);
        std::error_code kind;
        if (it->is_directory(kind))
            fs::create_directories(to / rel, kind);
        else if (rel != damaged)
            fs::create_symlink(it->path(), to / rel, kind);
    }
    Write((to / damaged).string(), text);
}
}  // namespace

TEST_P(AutoPlayBadAsset, StopsAtStartUpWithTheReason) {
    const BadAsset& c = GetParam();
    Scratch s;
    const fs::path assets(SW_ASSETS_DIR);
    MirrorAssets(assets, s / "assets", c.file, c.damage(Read((assets / c.file).string())));
    RunResult r = Exec(BotArgs(s / "data", 120, "--assets " + (s / "assets")));
    ASSERT_NE(r.code, kTimedOut) << "a hang:\n" << r.out;
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(c.error), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("The game's data is damaged"), std::string::npos) << r.out;
    EXPECT_LE(Orders(r.out), 0) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Assets, AutoPlayBadAsset, ::testing::ValuesIn(kAssets),
                         [](const ::testing::TestParamInfo<BadAsset>& info) { return info.param.name; });
