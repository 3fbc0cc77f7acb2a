// Window open / close animations: they run on unscaled time, end in exactly one OnOpen / OnClose, keep a
// closing window visible, and are cut short by a reopen.

#include "framework/window/WindowTestSupport.h"

using namespace window_test;
using engine::Vec3;

TEST_F(WindowFixture, ScaleAndAlphaOpenEndsInOneOnOpenEvenWithTimeStopped) {
    engine::FrameTime::SetTimeScale(0.0f);  // window animations ignore the game's time scale
    Mgr().OpenWindow<WinScaleAlpha>();
    WinScaleAlpha* w = WinScaleAlpha::Instance();
    // The window counts as open from the request on; only OnOpen waits for the animation.
    EXPECT_TRUE(w->hasOpen);
    EXPECT_EQ(w->n.open, 0);
    // The starting values are set within the open call, before any frame passes, so the window
    // does not flash at full size.
    EXPECT_EQ(w->transform().localScale(), Vec3(0));
    EXPECT_FLOAT_EQ(w->canvasGroup->alpha, 0.0f);
    StepSeconds(0.15f);
    EXPECT_EQ(w->n.open, 0);
    EXPECT_GT(w->transform().localScale().x, 0.2f);
    EXPECT_LT(w->transform().localScale().x, 1.0f);
    StepSeconds(0.3f);
    EXPECT_EQ(w->n.open, 1);
    EXPECT_FALSE(w->tweener.Valid());
    EXPECT_EQ(w->transform().localScale(), Vec3(1));
    EXPECT_FLOAT_EQ(w->canvasGroup->alpha, 1.0f);
    // Half a second more after the end, to catch a second OnOpen.
    StepSeconds(0.5f);
    EXPECT_EQ(w->n.open, 1);
}

TEST_F(WindowFixture, ClosingWindowStaysVisibleUntilItsAnimationEnds) {
    Mgr().OpenWindow<WinScaleAlpha>();
    // Lets the open animation finish, so the fade-out starts from full alpha.
    StepSeconds(0.4f);
    WinScaleAlpha* w = WinScaleAlpha::Instance();
    Mgr().CloseWindow<WinScaleAlpha>();
    // The flag falls and the handlers are cleared at the request, not at the end of the animation:
    // the window is already closed for the game while still on screen.
    EXPECT_FALSE(w->hasOpen);
    EXPECT_EQ(w->n.clearMsg, 1);
    StepSeconds(0.15f);
    EXPECT_TRUE(w->gameObject().activeSelf());
    EXPECT_LT(w->canvasGroup->alpha, 0.9f);
    EXPECT_EQ(w->n.close, 0);
    // Both waits add up to 0.45 s, which is past the end of the close animation; only then is the
    // object switched off.
    StepSeconds(0.3f);
    EXPECT_EQ(w->n.close, 1);
    EXPECT_FALSE(w->gameObject().activeSelf());
    StepSeconds(0.5f);
    EXPECT_EQ(w->n.close, 1);
}

TEST_F(WindowFixture, ReopeningDuringTheCloseAnimationSkipsItsOnClose) {
    Mgr().OpenWindow<WinScaleAlpha>();
    StepSeconds(0.4f);
    WinScaleAlpha* w = WinScaleAlpha::Instance();
    Mgr().CloseWindow<WinScaleAlpha>();
    StepSeconds(0.1f);
    Mgr().OpenWindow<WinScaleAlpha>();
    // One second outlasts the new open animation and what was left of the close, so a close
    // callback that survived would have run by now.
    StepSeconds(1.0f);
    EXPECT_EQ(w->n.close, 0);
    // One for the first open and one for the reopen.
    EXPECT_EQ(w->n.open, 2);
    EXPECT_TRUE(w->hasOpen);
    EXPECT_TRUE(w->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(w->canvasGroup->alpha, 1.0f);  // the old fade-out no longer runs
    EXPECT_EQ(w->transform().localScale(), Vec3(1));
}

TEST_F(WindowFixture, PositionOpenAlwaysStartsFromTheOffScreenPosition) {
    Mgr().OpenWindow<WinPos>();
    WinPos* w = WinPos::Instance();
    auto* rt = w->GetComponent<engine::ui::RectTransform>();
    EXPECT_EQ(rt->anchoredPosition(), engine::Vec2(0, -1400));
    StepSeconds(0.3f);
    // The animation ends at 0, 20, not at the origin.
    EXPECT_EQ(rt->anchoredPosition(), engine::Vec2(0, 20));
    EXPECT_EQ(w->n.open, 1);
    Mgr().CloseWindow<WinPos>();
    StepSeconds(0.1f);  // left half-way
    Mgr().OpenWindow<WinPos>();
    // The reopen jumps back to the start instead of going on from where the close animation had
    // brought the window.
    EXPECT_EQ(rt->anchoredPosition(), engine::Vec2(0, -1400));
    StepSeconds(0.3f);
    EXPECT_EQ(rt->anchoredPosition(), engine::Vec2(0, 20));
    EXPECT_EQ(w->n.close, 0);
}

TEST_F(WindowFixture, CustomAnimationsAreReportedAndFinishAtOnce) {
    Mgr().OpenWindow<WinCustom>();
    WinCustom* w = WinCustom::Instance();
    // No time is stepped here: with no animation to wait for, OnOpen runs within the open call,
    // and OnClose likewise within the close call below.
    EXPECT_EQ(w->n.open, 1);
    // The logged text means "not implemented".
    EXPECT_TRUE(HasLog("未实现"));
    Mgr().CloseWindow<WinCustom>();
    EXPECT_EQ(w->n.close, 1);
    EXPECT_FALSE(w->gameObject().activeSelf());
}

TEST_F(WindowFixture, WindowDestroyedMidAnimationRunsNoCallback) {
    Mgr().OpenWindow<WinScaleAlpha>();
    WinScaleAlpha* w = WinScaleAlpha::Instance();
    engine::Scene::Current().Destroy(&w->gameObject());
    // Lets the destruction go through before time moves on past the end of the animation.
    Step();
    StepSeconds(0.5f);
    // Asking again builds it anew.
    Mgr().OpenWindow<WinScaleAlpha>();
    ASSERT_NE(WinScaleAlpha::Instance(), nullptr);
    // Only the addresses are compared; w must not be dereferenced once its window is destroyed.
    EXPECT_NE(WinScaleAlpha::Instance(), w);
    // A single entry: the destroyed window's name neither lingers as a duplicate nor blocks the
    // new open.
    EXPECT_EQ(Mgr().openList, std::vector<std::string>{"WinScaleAlpha"});
    StepSeconds(0.5f);
    EXPECT_EQ(WinScaleAlpha::Instance()->n.open, 1);
}
