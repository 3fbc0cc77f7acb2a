#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "placement/PlacementFixture.h"
#include "platform/ads/LogBuffer.h"
#include "platform/privacy/LogView.h"
#include "platform/ui/LogViewOpener.h"

TEST(LogBuffer, StampsEachLineAndKeepsOnlyTheNewest) {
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
    EXPECT_EQ(log.At(LogBuffer::kMaxLines), "");
}

TEST_F(PlacementTest, TheLogViewerShowsTheNewestLinesInItsRowsAndPagesBack) {
    for (int i = 0; i < 100; ++i) engine::Log::Info("viewer line " + std::to_string(i));
    LogViewOpener::Current().openLogView();
    game.Step(2);
    LogView* view = manager->logScroll.Get();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->rowCount(), static_cast<size_t>(LogView::kVisibleRows));
    const size_t last = view->rowCount() - 1;
    auto newest = [&] {
        std::string line = manager->logList.At(manager->logList.size() - 1);
        return line.substr(0, line.size() - 1);
    };
    EXPECT_EQ(view->RowText(last), newest());

    engine::Log::Info("a newer line");
    game.Step(1);
    bool shown = false;
    for (size_t i = 0; i < view->rowCount(); ++i) shown |= view->RowText(i).ends_with("]:a newer line");
    EXPECT_TRUE(shown) << "it follows the newest";

    view->Page(-1);
    const size_t paged = view->first();
    engine::Log::Info("one more");
    game.Step(1);
    EXPECT_EQ(view->first(), paged) << "paged back, it stays put";
    view->ScrollTo(0);
    EXPECT_EQ(view->first(), 0u);

    // Tapping a row shows it whole in the detail box.
    engine::GameObject* row = engine::Scene::Current().Find("/PlatformManager/Canvas/Log/Panel/List/Row3");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(game.TapUI("/PlatformManager/Canvas/Log/Panel/List/Row3"));
    game.Step(2);
    engine::GameObject* detail =
        engine::Scene::Current().Find("/PlatformManager/Canvas/Log/Panel/DetailBg/Detail");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->GetComponent<engine::ui::Text>()->text(), view->RowText(3));
}
