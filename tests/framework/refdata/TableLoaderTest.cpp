// The table loader: parsing tab-separated text, typed cell getters, building registries, and every
// fault of a table logged and skipped.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "framework/base/ISingleton.h"
#include "framework/refdata/D2TableMgr.h"
#include "framework/refdata/RefDataMgr.h"
#include "framework/refdata/RefLanguage.h"

namespace fs = std::filesystem;

// Values equal positions in kNames below: Dark is 2 and kNames[2] is "Dark". A member added here
// needs its name at the same index.
enum class Shade : int32_t { None = 0, Light = 1, Dark = 2 };
template <>
struct EnumNames<Shade> {
    static constexpr std::string_view kTypeName = "Shade";
    static constexpr std::array<std::string_view, 3> kNames = {"None", "Light", "Dark"};
};

// A row class with one column of every kind.
class RefSample : public RefBase {
public:
    static constexpr const char* kClassName = "RefSample";
    RefSample() : RefBase(kClassName) {}
    std::string GetFirstKeyName() const override { return "Index"; }
    // The base call comes first: it makes lineValue point at this row, which the code below relies
    // on. A false result, from the base or from a failed getter, makes the loader leave the row
    // out of the registry.
    bool LoadByLine(const RowMap& _value, int _line) override {
        if (!RefBase::LoadByLine(_value, _line)) return false;
        Index = GetInt("Index");
        Name = GetString("Name");
        // GetEnum marks the row as failed when its column is missing, so the column is looked for
        // first; a table without Shade then loads with Shade::None.
        if (lineValue->count("Shade")) shade = GetEnum<Shade>("Shade");
        return !Failed();
    }
    int Index = 0;
    std::string Name;
    Shade shade = Shade::None;
    // Static, so the whole test process shares it. Three tests load into it and then check its
    // exact size, so rows carried over from another test would upset their counts.
    static RefCache<int, RefSample> cacheMap;
};
RefCache<int, RefSample> RefSample::cacheMap;

// Always reads its enumeration column, so a row without it fails.
class RefStrict : public RefBase {
public:
    static constexpr const char* kClassName = "RefStrict";
    RefStrict() : RefBase(kClassName) {}
    std::string GetFirstKeyName() const override { return "Index"; }
    // The base's result is ignored and Shade is read without looking for it first. A row lacking
    // that column is therefore marked as failed by GetEnum, and Failed() turns that into a false
    // result.
    bool LoadByLine(const RowMap& v, int l) override {
        RefBase::LoadByLine(v, l);
        Index = GetInt("Index");
        shade = GetEnum<Shade>("Shade");
        return !Failed();
    }
    int Index = 0;
    Shade shade = Shade::None;
};

namespace {

// Collects what the logger emits during one test. Every message goes to `all` and those of level
// Error also to `errors`, so a test can require a message or, through an empty `errors`, silence.
// The lists grow over the whole test; a test that wants to look at one step alone clears `errors`
// before it.
class TableLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures `this`, so it must be gone before the fixture is destroyed; TearDown
        // removes it by the id kept here. The text comes as a view and is copied into strings, so
        // the lists do not depend on the logger's buffer.
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
            all.emplace_back(text);
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink_);
        SingletonRegistry::ResetAllForTests();
    }
    bool HasError(const std::string& part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
    bool HasLine(const std::string& part) const {
        for (const auto& e : all)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    // A row whose columns are exactly `row`, read through a fresh RefSample.
    struct Reader : RefSample {
        // Calls the base version and skips RefSample's own, so no column is read before the test
        // asks. The fixed 7 is the line number that the expected messages show. RefBase::lineValue
        // is static, so one row is current at a time; the tests using this build one Reader each.
        explicit Reader(const RowMap& row) { RefBase::LoadByLine(row, 7); }
    };

    std::vector<std::string> errors, all;
    int sink_ = 0;
};

TEST_F(TableLoaderTest, ParsesRowsAndCountsLinesAsStored) {
    // Line 1 description, a zero-length piece that does not count, line 2 fields, line 3 blank spaces
    // (skipped but counted), line 4 a row, line 5 a row with a carriage return and a short row.
    const std::string text = "desc\n\nIndex\tName\tNote\r\n   \n5\tAbc\t x \r\n6\tShort\n";
    // The last two arguments are the line of the column names and the first line of rows, here 2
    // and 3.
    ParsedTable t = D2TableMgr::LoadTableByText("sample", text, 2, 3);
    ASSERT_EQ(t.Count(), 2u);
    const RowMap* five = t.Find("5");
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->at("Name"), "Abc");
    EXPECT_EQ(five->at("Note"), "x");
    const RowMap* six = t.Find("6");
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->at("Note"), "");  // fewer cells than columns read as empty, with the place said
    EXPECT_EQ(t.Rows()[0].first, "5");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(
        errors[0],
        "sample line 5: the row is shorter than its header (2 of 3 cells); the missing cells are empty");
}

TEST_F(TableLoaderTest, LineFaultsAreReportedAndSkipped) {
    struct Case {
        const char* text;
        const char* error;
        size_t rows;
    };
    const std::vector<Case> cases = {
        // A content line without a tab in a two-column table: an empty line, reported with its number.
        {"d\nIndex\tName\nlonely\n7\tok\n", "这是一个空行,表:t , 行:3", 1},
        // Same first cell twice: the first row stays, the second is reported with its line.
        {"d\nIndex\tName\n7\tfirst\n7\tsecond\n", "table: t, key: 7, line: 4", 1},
        // No field line before the content: parsing stops.
        {"d\n  \n7\tx\n8\ty\n", "ParseTable fieldCnt null(fieldLine: 2), name: t", 0},
    };
    for (const Case& c : cases) {
        errors.clear();
        ParsedTable t = D2TableMgr::LoadTableByText("t", c.text, 2, 3);
        EXPECT_EQ(t.Count(), c.rows) << c.text;
        EXPECT_TRUE(HasError(c.error)) << c.text;
        // Two cases leave one row, both under key 7. In the duplicate case, a Name other than
        // "second" shows that the first row was kept.
        if (c.rows == 1 && t.Find("7")) {
            EXPECT_NE(t.Find("7")->at("Name"), "second");
        }
    }
}

TEST_F(TableLoaderTest, TablesWithoutRowsAreReportedAndLoneCarriageReturnsEndLines) {
    struct Case {
        const char* text;
        const char* error;  // "" for none
        size_t rows;
    };
    const std::vector<Case> cases = {
        {"", "t line 1: the table is empty", 0},
        {" \n\t\n", "t line 1: the table is empty", 0},
        {"description only\n", "t line 2: no column names (the table has 1 line)", 0},
        {"d\nIndex\tName\n", "t line 2: the table has column names but no rows", 0},
        {"d\nIndex\tName\n\n   \n", "t line 3: the table has column names but no rows", 0},
        // Saved by an old Mac editor: CR alone ends each line.
        {"d\rIndex\tName\r5\tAbc\r6\tDef\r", "", 2},
        {"d\r\nIndex\tName\r\n5\tAbc\r\n6\tDef", "", 2},
    };
    for (const Case& c : cases) {
        errors.clear();
        ParsedTable t = D2TableMgr::LoadTableByText("t", c.text, 2, 3);
        EXPECT_EQ(t.Count(), c.rows) << c.text;
        if (*c.error) {
            EXPECT_TRUE(HasError(c.error)) << c.text;
        } else {
            EXPECT_TRUE(errors.empty()) << c.text << ": " << (errors.empty() ? "" : errors.front());
            ASSERT_NE(t.Find("6"), nullptr) << c.text;
            EXPECT_EQ(t.Find("6")->at("Name"), "Def");
            EXPECT_EQ(t.Line(1), 4);
        }
    }
}

TEST_F(TableLoaderTest, UnreadableKeysAreRefusedWithTheirLine) {
    // Every non-number used to become key 0, each replacing the one before without a word.
    ParsedTable t =
        D2TableMgr::LoadTableByText("sample", "d\nIndex\tName\nabc\tx\n\ty\n1.5\tw\n1\tz\n", 2, 3);
    // Parsing keeps keys as text, so "abc", "", "1.5" and "1" all count as rows. Three are refused
    // only when LoadByTable turns keys into int, which leaves key 1 alone.
    ASSERT_EQ(t.Count(), 4u);
    // True although three rows were refused: bad rows do not make the load fail. The extra
    // parentheses keep the comma in <int, RefSample> from splitting the macro's argument.
    EXPECT_TRUE((D2TableMgr::LoadByTable<int, RefSample>(RefSample::cacheMap, t)));
    ASSERT_EQ(RefSample::cacheMap.size(), 1u);
    EXPECT_EQ(RefSample::cacheMap.Get(1)->Name, "z");
    EXPECT_TRUE(HasError("sample line 3: key \"abc\" of column Index is not valid; row left out"));
    EXPECT_TRUE(HasError("sample line 4: key \"\" of column Index is not valid"));
    EXPECT_TRUE(HasError("sample line 5: key \"1.5\""));
    EXPECT_TRUE(HasError("sample表第3行解析错误"));

    // Text keys: an empty key cell is refused too.
    errors.clear();
    RefCache<std::string, RefLanguage> texts;
    D2TableMgr::LoadByTable(
        texts, D2TableMgr::LoadTableByText("language", "d\nKey\tDE\n\tleer\nBuild\tBauen\n", 2, 3));
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_TRUE(HasError("language line 3: key \"\" of column Key is not valid"));
}

TEST_F(TableLoaderTest, RangeCheckedNumbersAreClampedWithTableLineAndColumn) {
    RowMap row = {{"Count", "1073741824"},
                  {"Huge", "99999999999999999999999"},
                  {"Neg", "-3"},
                  {"Ok", "12"},
                  {"Text", "many"},
                  {"Time", "1e40"},
                  {"NegTime", "-0.5"},
                  {"Nan", "nan"},
                  {"List", "5,2147483648,-1"}};
    Reader r(row);
    EXPECT_EQ(r.GetInt("Ok", 0, 100), 12);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(r.GetInt("Count", 1, 1000), 1000);
    EXPECT_TRUE(HasError("sample line 7: Count 1073741824 is outside 1..1000; 1000 is used"));
    EXPECT_EQ(r.GetInt("Huge", 0, 1000), 1000) << "too long for 64 bits is still far too large";
    EXPECT_EQ(r.GetInt("Neg", 0, 1000), 0);
    EXPECT_EQ(r.GetInt("Text", 1, 1000), 1) << "a non-number reads as 0, then is clamped";
    EXPECT_FLOAT_EQ(r.GetFloat("Time", 0.0f, 86400.0f), 86400.0f);
    EXPECT_TRUE(HasError("sample line 7: Time 1e40 is outside 0..86400; 86400 is used"));
    EXPECT_FLOAT_EQ(r.GetFloat("NegTime", 0.0f, 86400.0f), 0.0f);
    // NaN is neither below 0 nor above 86400, so plain comparisons with the limits would let it
    // through; it must come out as 0.
    EXPECT_FLOAT_EQ(r.GetFloat("Nan", 0.0f, 86400.0f), 0.0f);
    // Each item is clamped by itself: 5 stays, 2147483648, one above the int32 maximum, becomes
    // 1000, and -1 becomes 0.
    EXPECT_EQ(r.GetIntList("List", 0, 1000), (std::vector<int>{5, 1000, 0}));
    EXPECT_TRUE(HasError("List 2147483648 is outside 0..1000"));
    EXPECT_FALSE(r.Failed());

    // Columns that name a row or a map are refused rather than clamped into another one.
    EXPECT_EQ(r.GetIntOrFail("Ok", 0, 100), 12);
    EXPECT_FALSE(r.Failed());
    // The result 0 lies outside 1..100 itself; a caller learns of the refusal from Failed() and
    // finds the reason in Failure().
    EXPECT_EQ(r.GetIntOrFail("Neg", 1, 100), 0);
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(r.Failure(), "Neg -3 is outside 1..100");
}

TEST_F(TableLoaderTest, RepeatedColumnNameLaterColumnWins) {
    ParsedTable t = D2TableMgr::LoadTableByText("t", "d\nIndex\tName\tName\n1\ta\tb\n", 2, 3);
    ASSERT_NE(t.Find("1"), nullptr);
    EXPECT_EQ(t.Find("1")->at("Name"), "b");
}

TEST_F(TableLoaderTest, CellGetters) {
    RowMap row = {{"I", "42"}, {"Bad", "4x2"}, {"Empty", ""},  {"F", "2.5"}, {"B1", "TRUE"},   {"B2", "yes"},
                  {"B3", "1"}, {"S", "text"},  {"E1", "dark"}, {"E2", "2"},  {"E3", "Purple"}, {"E4", "9"}};
    Reader r(row);
    EXPECT_EQ(r.GetInt("I"), 42);
    EXPECT_EQ(r.GetInt("Bad"), 0);
    EXPECT_EQ(r.GetInt("Empty"), 0);
    EXPECT_FLOAT_EQ(r.GetFloat("F"), 2.5f);
    EXPECT_TRUE(errors.empty()) << "non-numbers read as 0 without a message";

    EXPECT_TRUE(r.GetBool("B1"));
    EXPECT_FALSE(r.GetBool("Empty"));
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(r.GetBool("B2"));
    EXPECT_TRUE(HasError("表\"RefSample\"：第7行第B2列数据填写错误: yes"));
    EXPECT_FALSE(r.GetBool("B3"));
    EXPECT_EQ(r.GetString("S"), "text");

    // A single cell takes the name in another letter case, "dark", or the member's number, "2".
    // List items are stricter; see ListCells.
    EXPECT_EQ(r.GetEnum<Shade>("E1"), Shade::Dark);
    EXPECT_EQ(r.GetEnum<Shade>("E2"), Shade::Dark);
    EXPECT_EQ(r.GetEnum<Shade>("Empty"), Shade::None);
    errors.clear();
    EXPECT_EQ(r.GetEnum<Shade>("E3"), Shade::None);
    EXPECT_TRUE(HasError("字段名E3:填写错误 Shade枚举不存在Purple这个值, 将返回一个默认值"));
    // 9 is a number but belongs to no member, so it falls back like an unknown name instead of
    // being cast.
    EXPECT_EQ(r.GetEnum<Shade>("E4"), Shade::None);  // not a member's value
    EXPECT_FALSE(r.Failed());

    errors.clear();
    // A missing text column is reported and read as empty, yet the row still passes. The missing
    // enumeration column comes last because it sets Failed(), which would spoil the checks before
    // it.
    EXPECT_EQ(r.GetString("Missing"), "");
    EXPECT_TRUE(HasError("第7行第Missing列数据填写错误"));
    EXPECT_FALSE(r.Failed());
    EXPECT_EQ(r.GetEnum<Shade>("Missing"), Shade::None);
    EXPECT_TRUE(r.Failed()) << "a missing enumeration column fails the row";
}

TEST_F(TableLoaderTest, ListCells) {
    RowMap row = {{"Ints", "5,,x,-3"}, {"Enums", "Light,dark,,Dark"}, {"Empty", ""}};
    Reader r(row);
    EXPECT_EQ(r.GetIntList("Ints"), (std::vector<int>{5, 0, 0, -3}));
    EXPECT_TRUE(HasError("Failed to convert string to int: x"));
    const std::vector<Shade> expected = {Shade::Light, Shade::None, Shade::None, Shade::Dark};
    EXPECT_EQ(r.GetEnumList<Shade>("Enums"), expected) << "list items match the exact letter case";
    EXPECT_TRUE(HasError("Failed to convert string to enum: "));
    // An empty cell counts as one empty item, so the list is {0} and has size 1; a caller testing
    // for an empty list will not notice a blank cell.
    EXPECT_EQ(r.GetIntList("Empty"), (std::vector<int>{0}));
}

TEST_F(TableLoaderTest, RegistryKeepsFileOrderAndLaterEqualKeyReplaces) {
    // "07" and "7" are different rows when parsing but the same key in the registry.
    ParsedTable t =
        D2TableMgr::LoadTableByText("sample", "d\nIndex\tName\n07\tfirst\n3\tthree\n7\tsecond\n", 2, 3);
    ASSERT_EQ(t.Count(), 3u);
    EXPECT_TRUE((D2TableMgr::LoadByTable<int, RefSample>(RefSample::cacheMap, t)));
    ASSERT_EQ(RefSample::cacheMap.size(), 2u);
    EXPECT_EQ(RefSample::cacheMap.Get(7)->Name, "second");
    EXPECT_EQ(RefSample::cacheMap.begin()->first, 7) << "the replaced key keeps its place";
    // The line is that of the winning row: names on 2, "07" on 3, "3" on 4, "7" on 5.
    EXPECT_EQ(RefSample::cacheMap.Get(7)->line, 5) << "the row's line in the file";
    EXPECT_TRUE(HasError("sample line 5: key 7 repeats the key of line 3; the row of line 5 is used"));
    EXPECT_TRUE(HasLine("LoadTable:<sample> end !!! cnt:2"));
    // Back to null after a load, so it does not keep pointing at a row whose table may be
    // destroyed.
    EXPECT_EQ(RefBase::lineValue, nullptr);
}

TEST_F(TableLoaderTest, FailingRowIsDroppedWithItsNumber) {
    ParsedTable t =
        D2TableMgr::LoadTableByText("sample", "d\nIndex\tName\tShade\n1\ta\tLight\n2\tb\tNope\n", 2, 3);
    // Drop the Shade column of row 2 so that its reading fails.
    ParsedTable broken;
    broken.Add("1", t.Rows()[0].second);
    RowMap second = t.Rows()[1].second;
    // Without Shade, GetEnum fails in RefStrict; "Nope" goes with the column and is not read.
    // Extra keeps the row at three columns.
    second.erase("Shade");
    second["Extra"] = "";
    broken.Add("2", second);
    RefCache<int, RefStrict> cache;
    D2TableMgr::LoadByTable<int, RefStrict>(cache, broken);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_NE(cache.Get(1), nullptr);
    EXPECT_TRUE(HasError("strict表第4行解析错误 字段填写错误或是枚举不存在或是存在空行"));
    EXPECT_TRUE(HasError("column Shade is missing"));
}

TEST_F(TableLoaderTest, TableNamesFollowTheRowClass) {
    EXPECT_EQ(D2TableMgr::TableNameOf("RefBuildingItemData"), "buildingitemdata");
    EXPECT_EQ(D2TableMgr::TableName<RefLanguage>(), "language");
}

TEST_F(TableLoaderTest, InitBasicLoadsFromAssetsAndSurvivesMissingTables) {
    fs::path root = fs::temp_directory_path() / ("sw-refdata-" + std::to_string(::getpid()));
    fs::create_directories(root / "refdata");
    {
        std::ofstream f(root / "refdata" / "language.txt", std::ios::binary);
        f << "texts\nKey\tCN\tDE\tES\tFR\tID\tIT\tJA\tKO\tPT\tRU\tTH\tTR\tVI\tZH_TW\n"
          << "Build\t建造\tBauen\tConstruir\tConstruire\tBangun\tCostruisci\t建設\t건설\tConstruir\tСтроить\t"
             "สร้าง\tİnşa et\tXây\t建造\n";
    }
    engine::AssetStore::SetRoot(root.string());
    std::vector<std::string> order;
    // The callback runs during InitBasic and captures `order` by reference, so it must not be
    // called after this test has returned.
    RefDataMgr::Instance().AddTable("sample", [&] {
        order.push_back("sample");
        RefDataMgr::Instance().LoadGeneric<int, RefSample>(RefSample::cacheMap);
    });
    RefDataMgr::Instance().InitBasic();
    ASSERT_EQ(RefLanguage::cacheMap.size(), 1u);
    const RefLanguage* row = RefLanguage::cacheMap.Get("Build");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->DE, "Bauen");
    EXPECT_EQ(*row->Column("ZH_TW"), "建造");
    EXPECT_EQ(order, std::vector<std::string>{"sample"});
    EXPECT_TRUE(HasLine("LoadTable:<language> start ..."));
    EXPECT_TRUE(HasError("Failed Load_RefData from refdata/sample"));
    EXPECT_TRUE(HasLine("LoadTable:<sample> end !!! cnt:0"));
    EXPECT_TRUE(RefSample::cacheMap.empty());

    // TearDown resets once more after this, so a second reset on already emptied singletons has to
    // work.
    SingletonRegistry::ResetAllForTests();
    EXPECT_TRUE(RefLanguage::cacheMap.empty()) << "a torn-down game leaves no rows behind";
    engine::AssetStore::ClearCache();
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace

TEST_F(TableLoaderTest, TableFaultsNameTheFileAndLine) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;  // the whole message, or a part that names the place
    };
    // In "cut mid-row" the text stops without a line end, which yields its own message instead of
    // the "shorter than its header" one. The runaway cell is kMaxCell + 10 bytes, 16394, and is
    // cut to kMaxCell, 16384.
    const std::vector<Case> cases = {
        {"cut mid-row", "d\nIndex\tName\tShade\n1\ta\tLight\n2\tb",
         "refdata/sample line 4: the table ends inside this row (2 of 3 cells)"},
        {"cells past the header", "d\nIndex\tName\n1\ta\tstray\n",
         "refdata/sample line 3: the row has 3 cells, the header names 2"},
        {"unknown enum name", "d\nIndex\tName\tShade\n1\ta\tGold\n",
         "refdata/sample line 3: 字段名Shade:填写错误 Shade枚举不存在Gold这个值"},
        {"unknown column", "d\nIndex\tName\tColour\n1\ta\tred\n",
         "refdata/sample line 2: unknown column Colour (no field reads it)"},
        {"column named twice", "d\nIndex\tName\tName\n1\ta\tb\n",
         "refdata/sample line 2: column Name is named twice"},
        {"runaway cell", "d\nIndex\tName\n1\t" + std::string(D2TableMgr::kMaxCell + 10, 'x') + "\n",
         "refdata/sample line 3, column Name: the cell is 16394 bytes long; cut to 16384"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        // This overload takes the table's name and, apart from it, the place that messages should
        // show: "refdata/sample" here.
        ParsedTable t = D2TableMgr::LoadTableByText("sample", "refdata/sample", c.text, 2, 3);
        RefCache<int, RefSample> cache;
        D2TableMgr::LoadByTable<int, RefSample>(cache, t);
        EXPECT_TRUE(HasError(c.error)) << (errors.empty() ? "no error" : errors.front());
        EXPECT_FALSE(cache.empty());  // the row is still read
        if (const RefSample* row = cache.Get(1)) {
            EXPECT_LE(row->Name.size(), D2TableMgr::kMaxCell);
        }
    }
    // A list cell with a name that is no member names the table, line and column too.
    errors.clear();
    RowMap row{{"Kinds", "Light,Gold"}};
    struct Lister : RefSample {
        explicit Lister(const RowMap& r) {
            RefBase::LoadByLine(r, 9);
            kinds = GetEnumList<Shade>("Kinds");
        }
        std::vector<Shade> kinds;
    } lister(row);
    EXPECT_EQ(lister.kinds, (std::vector<Shade>{Shade::Light, Shade::None}));
    EXPECT_TRUE(
        HasError("sample line 9, column Kinds: Failed to convert string to enum: Requested value 'Gold'"));
}
