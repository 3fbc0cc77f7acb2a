// The player is told when the save came back from a backup, and, in a window that stays until tapped
// away, when progress cannot be saved and why.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "MinorWindowsFixture.h"
#include "framework/save/LocalSave.h"
#include "windows/ZoMsgTipWindow.h"

using namespace minorfix;

namespace {

namespace fs = std::filesystem;

void Overwrite(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

TEST(SaveNotice, ADamagedSaveComesBackFromItsBackupWithATip) {
    TestGame game;
    ASSERT_TRUE(BootMinor(game));
    LocalSave::SetInt("probe", 42);
    game.Quit();  // the quit flushes and writes a backup
    const std::string save = game.dataDir() + "/save.db";
    Overwrite(save, std::string(5000, '\x7f'));
    fs::remove(save + "-wal");

    ASSERT_TRUE(BootMinor(game));
    EXPECT_EQ(LocalSave::GetInt("probe", 0), 42);
    EXPECT_TRUE(game.HasLog("restored the newest good backup"));
    ZoMsgTipWindow* tip = ZoMsgTipWindow::Instance();
    ASSERT_TRUE(tip);
    // The tip showed at the start of play (BootMinor stepped a second since) and closes by itself.
    EXPECT_TRUE(tip->hasOpen);
    game.StepSeconds(6.0);
    EXPECT_FALSE(tip->hasOpen);
}

TEST(SaveNotice, AnUnwritableSaveIsExplainedUntilThePlayerTapsItAway) {
    TestGame game;
    const std::string save = game.dataDir() + "/save.db";
    fs::create_directories(save);
    ASSERT_TRUE(BootMinor(game));
    ZoMsgTipWindow* tip = ZoMsgTipWindow::Instance();
    ASSERT_TRUE(tip && tip->hasOpen);
    EXPECT_NE(tip->txtTitle->text().find(save), std::string::npos) << tip->txtTitle->text();
    EXPECT_NE(tip->txtTitle->text().find("folder"), std::string::npos) << tip->txtTitle->text();
    EXPECT_TRUE(game.HasLog("it is a folder"));
    game.StepSeconds(30.0);
    EXPECT_TRUE(tip->hasOpen);
    ASSERT_TRUE(game.TapUI("UIRoot/TipsPanel/Win_ZoMsgTipWindow/Root/btnClose"));
    game.StepSeconds(1.0);
    EXPECT_FALSE(tip->hasOpen);
    EXPECT_TRUE(fs::is_directory(save));
}

}  // namespace
