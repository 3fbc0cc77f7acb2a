// The loading screen in the real game: opened by the loading state, fed the ten start-up reports,
// closed by the main state; and its bar and percentage for odd progress values.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/Ui.h"
#include "framework/core/GameStateMgr.h"
#include "framework/msg/Send.h"
#include "framework/service/AdPlacement.h"
#include "framework/window/WindowMgr.h"
#include "support/TestGame.h"
#include "windows/LoadingWindow.h"
#include "windows/MainWindow.h"
#include "windows/WindowLayer.h"

namespace {

// Keeps every progress value in arrival order and counts the ones that arrived while the loading
// window existed and was still open. Comparing the two numbers shows whether a report came before
// or after the window was closed.
class ProgressSpy {
public:
    std::vector<float> seen;
    int openWhenSeen = 0;
    void OnProgress(const MsgArgs& a) {
        seen.push_back(a.Float(0));
        if (LoadingWindow* w = LoadingWindow::Instance(); w && w->hasOpen) ++openWhenSeen;
    }
};

void WireWindows() {
    engine::ui::RegisterUiComponents();
    RegisterWindowComponents();
    RegisterWindowLayer();
}

}  // namespace

TEST(LoadingWindowGame, ShowsTheTenStartUpStepsAndClosesForTheMainState) {
    TestGame game;
    ProgressSpy spy;
    std::vector<std::string> ads;
    game.SetWiring([&] {
        WireWindows();
        struct Placement : IAdPlacement {
            std::vector<std::string>* asked;
            void ShowAd(const std::string& scene) override { asked->push_back(scene); }
            void ShowVideo(VideoResult) override {}
            bool IsVideoAvailable() const override { return true; }
            void ShowFirstStartTip() override {}
            engine::Routine WaitAgreement() override { return {}; }
        };
        auto placement = std::make_unique<Placement>();
        // Set before the move below: once ownership passes to AdPlacement, the local pointer is
        // empty. The double only borrows the list and appends each scene name it is asked for.
        placement->asked = &ads;
        AdPlacement::Bind(std::move(placement));
        // Registered during wiring rather than after Boot, so the spy is listening before the
        // first start-up report. The exact count of ten further down depends on that.
        Send::RegisterMsg(SendType::LoadingProgress, BroadcastCallBack(&spy, &ProgressSpy::OnProgress));
    });
    ASSERT_TRUE(game.Boot());
    LoadingWindow* w = LoadingWindow::Instance();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->imgIcon && w->txtNum);
    EXPECT_TRUE(w->hasOpen) << "the loading state opens it at once";
    EXPECT_FLOAT_EQ(w->imgIcon->fillAmount(), 0.0f);
    EXPECT_EQ(w->txtNum->text(), "0.0%");
    // A few frames bring some of the reports but not the last one, so the fill must lie strictly
    // between empty and full.
    game.Step(3);
    EXPECT_GT(w->imgIcon->fillAmount(), 0.0f);
    EXPECT_LT(w->imgIcon->fillAmount(), 1.0f);

    ASSERT_TRUE(game.StepUntilReady());
    ASSERT_EQ(spy.seen.size(), 10u);
    EXPECT_FLOAT_EQ(spy.seen.back(), 1.0f);
    EXPECT_EQ(spy.openWhenSeen, 9) << "the last report comes after the main state closed the window";
    // It still took the last report, so the bar is full while it fades out.
    EXPECT_FLOAT_EQ(w->imgIcon->fillAmount(), 1.0f);
    EXPECT_EQ(w->txtNum->text(), "100.0%");
    EXPECT_TRUE(w->complete);
    EXPECT_FALSE(w->hasOpen);
    // hasOpen is already false here, but the object goes inactive only when the fade-out is over,
    // so the test lets a second pass before checking it.
    game.StepSeconds(1.0);
    EXPECT_FALSE(w->gameObject().activeSelf());
    EXPECT_EQ(ads, std::vector<std::string>{"func_open"})
        << "only the main window's opening asks; the loading window never does";
    ASSERT_NE(MainWindow::Instance(), nullptr);
    EXPECT_TRUE(MainWindow::Instance()->hasOpen) << "the main state opens the main window";
    EXPECT_FALSE(game.HasLog("unknown component"));
}

TEST(LoadingWindowGame, ProgressIsShownCappedWithOneDecimal) {
    TestGame game;
    game.SetWiring(WireWindows);
    ASSERT_TRUE(game.Boot());
    LoadingWindow* w = LoadingWindow::Instance();
    ASSERT_NE(w, nullptr);
    struct Case {
        float p;
        float fill;
        const char* text;
    };
    // Values inside 0 to 1 pass through, so 0.456 fills 0.456 of the bar and reads 45.6%. 1.3 is
    // cut to 1 and -0.2 is raised to 0. NaN has its own row because every ordered comparison with
    // it is false, so a plain range check can let it through; it must count as 0.
    const Case cases[] = {
        {0.456f, 0.456f, "45.6%"},
        {0.1f, 0.1f, "10.0%"},
        {1.3f, 1.0f, "100.0%"},
        {-0.2f, 0.0f, "0.0%"},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, "0.0%"},
    };
    for (const Case& c : cases) {
        // No frame is stepped between the send and the checks, so the window has to update its bar
        // and text inside the SendMsg call.
        Send::SendMsg(SendType::LoadingProgress, {MsgArg(c.p)});
        EXPECT_NEAR(w->imgIcon->fillAmount(), c.fill, 1e-6f) << c.p;
        EXPECT_EQ(w->txtNum->text(), c.text) << c.p;
    }
    // Reopening starts again from nothing.
    WindowMgr::Instance().CloseWindow<LoadingWindow>();
    // Close and open follow each other without a frame between them, so the reset must be done
    // within these calls and cannot wait for the fade-out.
    WindowMgr::Instance().OpenWindow<LoadingWindow>();
    EXPECT_FALSE(w->complete);
    EXPECT_EQ(w->txtNum->text(), "0.0%");
}
