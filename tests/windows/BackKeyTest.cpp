// The back key (Escape, Android back): it leaves the window on top the way its close button does, and
// does nothing on the main screen or while a window cannot be left.

#include "WindowsGameFixture.h"
#include "framework/window/WindowMgr.h"
#include "windows/AdsWindow.h"
#include "windows/SSWindow.h"
#include "windows/SettingsWindow.h"

namespace {

class BackKey : public WindowsGame {
protected:
    static bool Open(const char* name) { return WindowMgr::Instance().IsOpen(name); }
    void Back() {
        game.PressBack();
        game.StepSeconds(0.5);  // past the close animation
    }
};

TEST_F(BackKey, ClosesTheTopWindowFirstAndLeavesTheMainScreenAlone) {
    WindowMgr::Instance().OpenWindow("SSWindow");
    game.StepSeconds(0.5);
    WindowMgr::Instance().OpenWindow("SettingsWindow");
    game.StepSeconds(0.5);
    ASSERT_TRUE(Open("SSWindow") && Open("SettingsWindow"));

    Back();
    EXPECT_FALSE(Open("SettingsWindow")) << "the modal window above goes first";
    EXPECT_TRUE(Open("SSWindow"));
    Back();
    EXPECT_FALSE(Open("SSWindow"));
    EXPECT_TRUE(main->hasOpen);

    // Nothing open above the main screen: nothing happens, and nothing opens.
    const std::vector<std::string> before = WindowMgr::Instance().openList;
    Back();
    EXPECT_TRUE(main->hasOpen);
    EXPECT_EQ(WindowMgr::Instance().openList, before);
}

TEST_F(BackKey, LeavesTheWindowAsItsCloseButtonDoes) {
    int walked = 0;
    RevealWindow::OpenThis([&] { ++walked; });
    game.StepSeconds(0.5);
    ASSERT_TRUE(Open("RevealWindow"));
    Back();
    EXPECT_FALSE(Open("RevealWindow"));
    EXPECT_EQ(walked, 1) << "the new worker walks out, as after a tap on close";

    // The offline reward hides its close button: the player must choose, the key does not decide.
    AdsWindow::OpenWindow(ADRewardType::Offline, {});
    game.StepSeconds(0.5);
    ASSERT_TRUE(AdsWindow::IsShowing(ADRewardType::Offline));
    Back();
    EXPECT_TRUE(AdsWindow::IsShowing(ADRewardType::Offline));
}

}  // namespace
