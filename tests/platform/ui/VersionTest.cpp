/*
 * Checks the version label, which also serves as a hidden button for the log viewer. Each test
 * builds the label from plain UI components, presses its button directly and then looks at a
 * counting opener or at the captured log. The opener is bound globally, so the fixture unbinds it
 * after each test.
 */
#include "platform/ui/Version.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"
#include "platform/config/PlatformConfig.h"
#include "platform/ui/LogViewOpener.h"
#include "support/TestProcess.h"

namespace {

// Stands in for the real viewer and only counts how often it is asked to open.
class CountingOpener : public LogViewOpener {
public:
    void openLogView() override { ++opened; }
    int opened = 0;
};

class VersionTest : public engine::ui::testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        engine::AssetStore::SetRoot(SW_ASSETS_DIR);
    }
    void TearDown() override {
        // The opener is a local of the test body and is already gone here, so the binding must not
        // reach the next test.
        LogViewOpener::Bind(nullptr);
        UiFixture::TearDown();
    }
    // Adds Version last, when the button and the child text it works with exist. The test reads
    // the text straight afterwards, with no frame in between.
    Version* MakeLabel() {
        engine::GameObject* go = Make("Version");
        go->AddComponent<engine::ui::Image>();
        button = go->AddComponent<engine::ui::Button>();
        engine::GameObject* label = Make("Text", &go->transform());
        text = label->AddComponent<engine::ui::Text>();
        return go->AddComponent<Version>();
    }
    TestProcess process;
    engine::ui::Button* button = nullptr;
    engine::ui::Text* text = nullptr;
};

TEST_F(VersionTest, ShowsTheVersionAndOpensTheLogFromTheSeventhTap) {
    CountingOpener opener;
    LogViewOpener::Bind(&opener);
    Version* version = MakeLabel();
    EXPECT_EQ(text->text(),
              "版本号:" + std::to_string(PlatformConfig::Instance().VersionCode) + ",版本名称:1.0.1");
    // Six taps are one short. The count isn't reset on opening, so the seventh and the eighth tap
    // each open the log.
    for (int i = 0; i < 6; ++i) button->Press();
    EXPECT_EQ(opener.opened, 0);
    button->Press();
    EXPECT_EQ(opener.opened, 1);
    button->Press();
    EXPECT_EQ(opener.opened, 2);
    EXPECT_EQ(version->clickTimes, 8);
}

TEST_F(VersionTest, WithoutAViewerTheTapsOnlySaySoOnce) {
    MakeLabel();
    // Taps seven to ten all ask for a viewer, yet the four attempts may leave only one line in the
    // log.
    for (int i = 0; i < 10; ++i) button->Press();
    EXPECT_EQ(process.CountLog("binds none"), 1);
}

}  // namespace
