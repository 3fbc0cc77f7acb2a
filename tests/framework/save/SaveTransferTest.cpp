/*
 * Checks moving a save between a key-value store and a JSON document. One test writes a store out,
 * reads the document back into a set of values and puts these in place of a second store's
 * content, then compares both stores. The others feed in documents and paths that must be refused,
 * and look for an error text that names the cause. Reading and replacing are separate steps, so a
 * bad document is refused before the target store is touched. Scratch files live in a folder that
 * belongs to the fixture.
 */
#include "framework/save/SaveTransfer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/storage/StoreTestSupport.h"

namespace {

using engine::KeyValueStore;
using storetest::FileContents;
using storetest::ReadBytes;
using storetest::WriteBytes;

class SaveTransferTest : public ::testing::Test {
protected:
    // Declared first: path and exported call dir.File in their initialisers, and members are built
    // in order of declaration.
    storetest::ScratchDir dir;
    storetest::ErrorCapture errors;
    std::string path = dir.File("save.db");
    std::string exported = dir.File("save.json");
};

TEST_F(SaveTransferTest, ExportThenImportGivesBackEveryKeyAndValue) {
    KeyValueStore source;
    source.SetInt("CUR_WORLD_ID_KEY", 3);
    source.SetInt("min", INT32_MIN);
    source.SetInt("max", INT32_MAX);
    source.SetString("OfflineDate", "1700000123");
    source.SetString("3_BUILDING_LEFTTIME", "{\"target\":[4.25]}");
    // The quotes, the line break and the tab need escaping in JSON; the empty key below is legal
    // too and is the seventh entry.
    source.SetString("it's \"quoted\"\n", "中文 \t text");
    source.SetString("", "");
    std::string error;
    size_t written = 0;
    ASSERT_TRUE(SaveTransfer::Export(source, exported, error, &written)) << error;
    EXPECT_EQ(written, 7u);
    EXPECT_FALSE(std::filesystem::exists(exported + ".tmp"));

    KeyValueStore target;
    target.SetBackups(3, 300.0);
    ASSERT_TRUE(target.Open(path));
    target.SetInt("old", 1);
    // Puts the old key on disk, so that Replace has a file to keep as a backup.
    ASSERT_TRUE(target.Flush());
    SaveTransfer::Values values;
    ASSERT_TRUE(SaveTransfer::ReadFile(exported, values, error)) << error;
    ASSERT_TRUE(SaveTransfer::Replace(target, values, error)) << error;
    EXPECT_EQ(target.Snapshot(), source.Snapshot());
    EXPECT_EQ(FileContents(path).size(), 7u);  // flushed, the old key gone
    // What was replaced is the newest backup.
    auto backups = KeyValueStore::BackupFiles(path);
    ASSERT_EQ(backups.size(), 1u);
    // The file stores an int with "i:" in front, so 1 reads as "i:1".
    EXPECT_EQ(FileContents(backups[0]).at("old"), "i:1");
    EXPECT_TRUE(errors.Lines().empty());
}

TEST_F(SaveTransferTest, BadDocumentsAreRefusedWithOneLineAndNothingRead) {
    const std::string longKey(SaveTransfer::kMaxKeyBytes + 1, 'k');
    const std::string longText(SaveTransfer::kMaxTextBytes + 1, 't');
    struct Case {
        const char* name;
        std::string text;
        const char* mentions;
    };
    // Texts holding a NUL give their length, 11, since a plain literal would end at the NUL.
    // Columns count from 1: after two blanks, "b" and another blank, the stray 2 is the seventh
    // character. For input that stops early the place is one past its end, column 8 after the
    // seven characters of the second line.
    const std::vector<Case> cases = {
        {"empty", "", "JSON"},
        {"not JSON", "CUR_WORLD_ID_KEY=3", "JSON"},
        {"array", "[1, 2]", "object"},
        {"number", "12", "object"},
        {"trailing garbage", "{\"a\": 1} x", "JSON"},
        {"NUL after the document", std::string("{\"a\": 1}\0{}", 11), "JSON"},
        {"float", "{\"a\": 1, \"b\": 1.5}", "\"b\""},
        {"whole float", "{\"a\": 3.0}", "\"a\""},
        {"bool", "{\"ISSHOW\": true}", "\"ISSHOW\""},
        {"null", "{\"a\": null}", "\"a\""},
        {"nested object", "{\"a\": {\"b\": 1}}", "\"a\""},
        {"list", "{\"a\": [1]}", "\"a\""},
        {"above 32 bits", "{\"a\": 2147483648}", "\"a\""},
        {"below 32 bits", "{\"a\": -2147483649}", "\"a\""},
        {"huge", "{\"a\": 18446744073709551616}", "\"a\""},
        {"duplicate key", "{\"a\": 1, \"b\": 2, \"a\": 3}", "\"a\""},
        {"long key", "{\"" + longKey + "\": 1}", "longer"},
        {"long text", "{\"a\": \"" + longText + "\"}", "longer"},
        {"syntax error placed", "{\n  \"a\": 1,\n  \"b\" 2\n}", "line 3, column 7"},
        {"cut short", "{\n\"a\": 1,", "line 2, column 8"},
        {"NUL placed", std::string("{\"a\":\n 1\0}", 11), "line 2, column 3"},
        {"deeply nested", "{\"deep\": " + std::string(200000, '[') + std::string(200000, ']') + "}",
         "\"deep\""},
        {"deeply nested list", std::string(200000, '['), "line 1, column 200001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with an entry, so the empty check below shows that Parse clears old content even
        // when it refuses.
        SaveTransfer::Values values{{"left", 1}};
        std::string error;
        EXPECT_FALSE(SaveTransfer::Parse(c.text, values, error));
        EXPECT_TRUE(values.empty());
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // The limits themselves are fine.
    SaveTransfer::Values values;
    std::string error;
    ASSERT_TRUE(SaveTransfer::Parse("{\"a\": -2147483648, \"b\": 2147483647, \"c\": \"\"}", values, error))
        << error;
    EXPECT_EQ(std::get<int32_t>(values.at("a")), INT32_MIN);
    EXPECT_EQ(std::get<int32_t>(values.at("b")), INT32_MAX);
    EXPECT_EQ(std::get<std::string>(values.at("c")), "");
}

TEST_F(SaveTransferTest, WhatIsNotAFileIsNamedForWhatItIs) {
    std::filesystem::create_directory(dir.File("folder.json"));
    ASSERT_EQ(mkfifo(dir.File("pipe.json").c_str(), 0600), 0);  // reading it would block for ever
    struct Case {
        std::string file;
        const char* mentions;
    };
    // The devices can be opened and read like files, /dev/zero without end, so the kind must be
    // found out before reading.
    const std::vector<Case> cases = {
        {dir.File("none.json"), "no such file"},
        {dir.File("folder.json"), "folder"},
        {dir.File("pipe.json"), "FIFO"},
        {"/dev/null", "device"},
        {"/dev/zero", "device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SaveTransfer::Values values;
        std::string error;
        EXPECT_FALSE(SaveTransfer::ReadFile(c.file, values, error));
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

}  // namespace
