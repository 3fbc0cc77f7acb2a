/*
 * Checks how saved integers, booleans, text and lists are written, read back, defaulted and put on
 * disk. Values go through static LocalSave calls into one shared store, so what one call writes
 * the next one reads, and the Tallow wrapper reaches the same entries. Until a path is opened the
 * store lives in memory only; after Open, changes wait there until SaveAll, a delayed Update or a
 * closing reset writes them out. The fixture therefore resets the singletons around each test and
 * captures logged errors for the tests to inspect.
 */
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StoreTestSupport.h"
#include "framework/base/ISingleton.h"
#include "framework/save/Serialization.h"
#include "framework/save/TallowLocalSave.h"

namespace {

using storetest::ErrorCapture;
using storetest::FileContents;

class LocalSaveTest : public ::testing::Test {
protected:
    void SetUp() override { SingletonRegistry::ResetAllForTests(); }
    // Runs before the fixture's members are destroyed, so a store that is still open gets closed
    // and flushed while the scratch directory exists.
    void TearDown() override { SingletonRegistry::ResetAllForTests(); }

    storetest::ScratchDir dir;
    ErrorCapture errors;
    // Initialised from dir, so dir has to stay declared above it.
    std::string path = dir.File("save.db");
};

TEST_F(LocalSaveTest, ReadsGiveDefaultsUntilWritten) {
    EXPECT_EQ(LocalSave::GetInt("CUR_WORLD_ID_KEY", 1), 1);
    EXPECT_EQ(LocalSave::GetString("OfflineDate", "0"), "0");
    EXPECT_TRUE(LocalSave::GetBool("OpenMusic", true));
    EXPECT_FALSE(LocalSave::GetBool("ISSHOW", false));

    LocalSave::SetBool("OpenMusic", false);
    EXPECT_FALSE(LocalSave::GetBool("OpenMusic", true));
    // The default -1 is neither stored form, so a 0 here can only have come from the store.
    EXPECT_EQ(LocalSave::GetInt("OpenMusic", -1), 0);  // booleans are stored as 1 / 0
    LocalSave::SetBool("OpenMusic", true);
    EXPECT_EQ(LocalSave::GetInt("OpenMusic", -1), 1);
    LocalSave::SetInt("OpenMusic", 2);  // only 1 reads as true
    EXPECT_FALSE(LocalSave::GetBool("OpenMusic", true));

    LocalSave::SetInt("CUR_WORLD_ID_KEY", 4);
    LocalSave::SetString("OfflineDate", "1700000000");
    EXPECT_EQ(LocalSave::GetInt("CUR_WORLD_ID_KEY", 1), 4);
    EXPECT_EQ(LocalSave::GetString("OfflineDate", "0"), "1700000000");
    EXPECT_TRUE(errors.Lines().empty());
}

TEST_F(LocalSaveTest, TextWhereANumberBelongsGivesTheDefaultAndAnError) {
    LocalSave::SetString("GameCount", "lots");
    EXPECT_EQ(LocalSave::GetInt("GameCount", 0), 0);
    // The default is true on purpose: text that was merely treated as "not 1" would read as false,
    // so this tells the error path from the ordinary one.
    EXPECT_TRUE(LocalSave::GetBool("GameCount", true));
    EXPECT_EQ(Tallow::LocalSave::GetInt("GameCount", 5), 5);
    EXPECT_TRUE(errors.Any("'GameCount'"));
    EXPECT_EQ(LocalSave::GetString("GameCount", ""), "lots");  // left as it was
}

// Writes on one side and reads on the other, in both value types. The last three lines also show
// that the Player calls add nothing to the key, since the plain GetInt finds the same 2.
TEST_F(LocalSaveTest, TallowWrapperSharesTheSameValues) {
    EXPECT_TRUE(Tallow::LocalSave::GetBool(SaveKeys::BaseTutorial::IsEndKey("BaseTutorialState"), true));
    Tallow::LocalSave::SetBool(SaveKeys::BaseTutorial::IsEndKey("BaseTutorialState"), false);
    EXPECT_FALSE(Tallow::LocalSave::GetBool(SaveKeys::BaseTutorial::IsEndKey("BaseTutorialState"), true));
    EXPECT_EQ(LocalSave::GetInt(SaveKeys::BaseTutorial::IsEndKey("BaseTutorialState"), -1), 0);

    Tallow::LocalSave::SetInt(SaveKeys::BaseTutorial::FeaturesOpenIDKey("BaseTutorialState"), 3);
    EXPECT_EQ(LocalSave::GetInt(SaveKeys::BaseTutorial::FeaturesOpenIDKey("BaseTutorialState"), 0), 3);
    Tallow::LocalSave::PlayerSetInt("GameCount", 2);
    EXPECT_EQ(Tallow::LocalSave::PlayerGetInt("GameCount", 0), 2);
    EXPECT_EQ(Tallow::LocalSave::GetInt("GameCount", 0), 2);
}

TEST_F(LocalSaveTest, ListsUseTheTargetFormAndReadBackExactly) {
    EXPECT_TRUE(LocalSave::GetList<int>("BUILDING_RECORD_LIST_1").empty());  // missing
    // Empty text counts as no list at all, not as a malformed one; the check for no errors at the
    // end depends on that difference.
    LocalSave::SetString("BUILDING_RECORD_LIST_1", "");
    EXPECT_TRUE(LocalSave::GetList<int>("BUILDING_RECORD_LIST_1").empty());

    // An empty list is still saved as a full document with an empty array, so it differs in the
    // store from empty text although both read back as empty.
    LocalSave::SetList<int>("BUILDING_RECORD_LIST_1", {});
    EXPECT_EQ(LocalSave::GetString("BUILDING_RECORD_LIST_1", "?"), R"({"target":[]})");
    EXPECT_TRUE(LocalSave::GetList<int>("BUILDING_RECORD_LIST_1").empty());

    LocalSave::SetList<int>("BUILDING_RECORD_LIST_1", {12, 7});
    EXPECT_EQ(LocalSave::GetString("BUILDING_RECORD_LIST_1", "?"), R"({"target":[12,7]})");
    EXPECT_EQ(LocalSave::GetList<int>("BUILDING_RECORD_LIST_1"), (std::vector<int>{12, 7}));
    LocalSave::SetList<int>("ints", {INT32_MIN, -1, 0, INT32_MAX});
    EXPECT_EQ(LocalSave::GetList<int>("ints"), (std::vector<int>{INT32_MIN, -1, 0, INT32_MAX}));

    // The comparison below is exact, so the saved text must carry enough digits to rebuild the
    // same float. 0.1f has no exact binary form, and max and denorm_min sit at the two ends of the
    // positive range.
    const std::vector<float> times = {0.1f,
                                      2.5f,
                                      1e-7f,
                                      std::numeric_limits<float>::max(),
                                      -3.75f,
                                      0.0f,
                                      std::numeric_limits<float>::denorm_min()};
    LocalSave::SetList<float>("slot times", times);
    EXPECT_EQ(LocalSave::GetList<float>("slot times"), times);
    LocalSave::SetString("whole", R"({"target":[3,4.5]})");  // integers are fine in a float list
    EXPECT_EQ(LocalSave::GetList<float>("whole"), (std::vector<float>{3.0f, 4.5f}));
    EXPECT_TRUE(errors.Lines().empty());
}

TEST_F(LocalSaveTest, NonFiniteTimesAreSavedAsZeroInsteadOfBreakingTheList) {
    // JSON has no form for NaN or infinity, and a null in their place would make the whole list
    // unreadable, as the [null] case in the next test shows. Replacing just the bad elements keeps
    // the 1.5 and the positions of the others.
    LocalSave::SetList<float>("bad times", {1.5f, NAN, INFINITY});
    EXPECT_TRUE(errors.Any("'bad times'"));
    EXPECT_EQ(LocalSave::GetList<float>("bad times"), (std::vector<float>{1.5f, 0.0f, 0.0f}));
}

TEST_F(LocalSaveTest, MalformedListReadsAsEmptyWithAnErrorAndIsLeftIntact) {
    struct Case {
        const char* text;
        // Picks the element type to read with, since some texts are wrong for one type only: 1.5
        // is refused as an int but would be a good float.
        bool asFloat;
    };
    // Covers broken syntax, valid JSON of the wrong shape and elements that don't fit. 4294967296
    // is 2^32, beyond a 32-bit int; 1e300 is a valid double but far above the largest float, about
    // 3.4e38. One bad element empties the whole result, so [1,"x"] does not yield a partial list.
    const std::vector<Case> cases = {
        {"not json", false},
        {R"({"target":[1,2)", false},
        {"[12,7]", false},
        {R"({"other":[1]})", false},
        {R"({"target":5})", false},
        {R"({"target":[1,"x"]})", false},
        {R"({"target":[1.5]})", false},
        {R"({"target":[4294967296]})", false},
        {R"({"target":[null]})", true},
        {R"({"target":[1e300]})", true},
        {R"("target")", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this, an error left from the previous case would satisfy the check below,
        // because every case uses the same key.
        errors.Clear();
        LocalSave::SetString("build ids", c.text);
        bool empty = c.asFloat ? LocalSave::GetList<float>("build ids").empty()
                               : LocalSave::GetList<int>("build ids").empty();
        EXPECT_TRUE(empty);
        EXPECT_TRUE(errors.Any("'build ids'"));
        EXPECT_EQ(LocalSave::GetString("build ids", ""), c.text);
    }
    errors.Clear();
    // Here the stored value has the wrong type, whereas the cases above are text with the wrong
    // content; both must give an empty list and an error that names the key.
    LocalSave::SetInt("not a list", 4);  // an integer where a list belongs
    EXPECT_TRUE(LocalSave::GetList<int>("not a list").empty());
    EXPECT_TRUE(errors.Any("'not a list'"));
}

TEST_F(LocalSaveTest, SavedValuesSurviveARestart) {
    ASSERT_TRUE(LocalSave::Open(path));
    LocalSave::SetInt("CUR_WORLD_ID_KEY", 3);
    LocalSave::SetBool("ISSHOW", true);
    LocalSave::SetString("OfflineDate", "1700000123");
    LocalSave::SetList<float>("kept times", {4.25f});
    EXPECT_TRUE(FileContents(path).empty());  // writing alone does not flush
    ASSERT_TRUE(LocalSave::SaveAll());
    EXPECT_EQ(FileContents(path).size(), 4u);  // on disk before any close

    LocalSave::Close();
    // Getting the default after Close shows that the old values have left memory, so the reads
    // after the second Open must come from the file.
    EXPECT_EQ(LocalSave::GetInt("CUR_WORLD_ID_KEY", 1), 1);
    ASSERT_TRUE(LocalSave::Open(path));
    EXPECT_EQ(LocalSave::GetInt("CUR_WORLD_ID_KEY", 1), 3);
    EXPECT_TRUE(LocalSave::GetBool("ISSHOW", false));
    EXPECT_EQ(LocalSave::GetString("OfflineDate", "0"), "1700000123");
    EXPECT_EQ(LocalSave::GetList<float>("kept times"), (std::vector<float>{4.25f}));

    // Deleting takes effect on reads at once. The file is checked after SaveAll, when the four
    // entries written earlier must be gone from disk too.
    LocalSave::DeleteAll();
    EXPECT_EQ(LocalSave::GetInt("CUR_WORLD_ID_KEY", 1), 1);
    ASSERT_TRUE(LocalSave::SaveAll());
    EXPECT_TRUE(FileContents(path).empty());
}

TEST_F(LocalSaveTest, UpdateFlushesAFewSecondsAfterTheLastChange) {
    ASSERT_TRUE(LocalSave::Open(path));
    LocalSave::SetInt("GameCount", 1);
    // SetInt is given no time, so this first Update after the change marks where the wait begins.
    // With a delay of D seconds, the call at 100 + D - 0.1 must leave the file empty and the one
    // at exactly 100 + D must write it.
    LocalSave::Update(100.0);
    LocalSave::Update(100.0 + LocalSave::FLUSH_DELAY_SECONDS - 0.1);
    EXPECT_TRUE(FileContents(path).empty());
    LocalSave::Update(100.0 + LocalSave::FLUSH_DELAY_SECONDS);
    // On disk an integer is its decimal text behind an "i:" type mark.
    EXPECT_EQ(FileContents(path).at("GameCount"), "i:1");
}

TEST_F(LocalSaveTest, ResetStartsEachTestWithAnEmptyMemoryStore) {
    ASSERT_TRUE(LocalSave::Open(path));
    LocalSave::SetInt("GameCount", 9);
    // Drops the open store in the middle of the test. The next access gets a new one that is not
    // open and holds nothing, so the 9 is found in the file but no longer through GetInt.
    SingletonRegistry::ResetAllForTests();
    EXPECT_FALSE(LocalSave::Store().IsOpen());
    EXPECT_EQ(LocalSave::GetInt("GameCount", 0), 0);
    EXPECT_EQ(FileContents(path).at("GameCount"), "i:9");  // closing flushed it
}

TEST(SerializationTest, HoldsTheListUnderTarget) {
    Serialization<int> s({12, 7});
    EXPECT_EQ(s.ToList(), (std::vector<int>{12, 7}));
    // Uses the library's own conversions in both directions, without LocalSave, so a change to the
    // field name "target" fails here as well as in the list tests.
    EXPECT_EQ(nlohmann::json(s).dump(), R"({"target":[12,7]})");
    auto back = nlohmann::json::parse(R"({"target":[1,2,3]})").get<Serialization<int>>();
    EXPECT_EQ(back.target, (std::vector<int>{1, 2, 3}));
}

}  // namespace
