/*
 * Checks the bounded log buffer by itself and then the viewer built on it. Logged lines reach the
 * manager's buffer, the viewer takes them over when the game steps, and its list makes row objects
 * only for the lines in view. So the tests step a few frames after logging or scrolling before
 * they look at rows.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollRectEx.h"
#include "engine/ui/Text.h"
#include "placement/PlacementFixture.h"
#include "platform/ads/LogBuffer.h"
#include "platform/privacy/LogView.h"
#include "platform/privacy/SetLogText.h"
#include "platform/ui/LogViewOpener.h"

TEST(LogBuffer, StampsEachLineAndKeepsOnlyTheNewest) {
    // A fixed time keeps the stamp steady. Only its shape and length are checked, not its digits.
    engine::WallClock::SetSource([] { return 1'800'000'000.0 + 3 * 3600 + 25 * 60 + 7; });
    LogBuffer log;
    for (size_t i = 0; i < LogBuffer::kMaxLines + 5; ++i) log.Add("line " + std::to_string(i));
    engine::WallClock::SetSource(nullptr);
    EXPECT_EQ(log.size(), LogBuffer::kMaxLines);
    EXPECT_EQ(log.added(), LogBuffer::kMaxLines + 5);
    const std::string first = log.At(0);
    EXPECT_EQ(first.substr(first.find("]:")), "]:line 5\n");
    EXPECT_EQ(first.front(), '[');
    EXPECT_EQ(first.size(), std::string("[hh:mm:ss]:line 5\n").size());
    // An index past the end gives an empty text instead of an error.
    EXPECT_EQ(log.At(LogBuffer::kMaxLines), "");
}

TEST_F(PlacementTest, TheLogViewerKeepsARowObjectPerVisibleLineFollowsTheNewestAndPagesBack) {
    for (int i = 0; i < 3000; ++i) engine::Log::Info("viewer line " + std::to_string(i));
    LogViewOpener::Current().openLogView();
    game.Step(3);
    LogView* view = manager->logScroll.Get();
    ASSERT_NE(view, nullptr);
    engine::ui::ScrollRectEx* list = view->list();
    ASSERT_NE(list, nullptr);
    const auto& lines = manager->logList;
    // Lines logged after the viewer's own step in a frame reach it the next frame.
    EXPECT_NEAR(list->Total(), static_cast<int32_t>(lines.size()), 1);
    EXPECT_LE(list->LiveCount(), static_cast<size_t>(list->ViewLineCount()) + 1) << "only the visible lines";
    // Buffer lines end with a line break that rows leave out, so the last character is cut before
    // comparing.
    auto shown = [&](size_t line) {
        std::string l = lines.At(line);
        return view->RowText(line) == l.substr(0, l.size() - 1);
    };
    EXPECT_TRUE(shown(list->Total() - 1)) << "the newest line is in view";

    engine::Log::Info("a newer line");
    game.Step(2);
    EXPECT_TRUE(shown(list->Total() - 1)) << "it follows the newest";
    bool newer = false;
    // Looks at the last four rows because stepping the game may log further lines after this one.
    for (int32_t i = list->Total() - 4; i < list->Total(); ++i)
        newer |= view->RowText(i).ends_with("]:a newer line");
    EXPECT_TRUE(newer);

    // Paging back also stops the following, so the next logged line must not move the view.
    view->Page(-1);
    game.Step(2);
    const int32_t paged = list->StartLineIndex();
    EXPECT_LT(paged + list->ViewLineCount(), list->Total());
    engine::Log::Info("one more");
    game.Step(2);
    EXPECT_EQ(list->StartLineIndex(), paged) << "paged back, it stays put";
    view->ScrollTo(0);
    game.Step(2);
    EXPECT_TRUE(shown(0));

    // Tapping a line shows it whole in the detail box.
    engine::ui::CustomScrollRectIndex* row = list->GetItem(2);
    ASSERT_NE(row, nullptr);
    row->GetComponent<SetLogText>()->SetTargetText();
    engine::GameObject* detail =
        engine::Scene::Current().Find("/PlatformManager/Canvas/Log/Panel/DetailBg/Detail");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->GetComponent<engine::ui::Text>()->text(), view->RowText(2));
}
