/*
 * Boots the whole game and follows the privacy agreement through start-up: already stored, asked
 * for, refused, or skipped because nobody is there to answer. Each test sets the TestGame flags
 * before Boot, since start-up acts on them, then taps controls by scene path and steps frames so
 * the taps take effect. Results are read from the scene, from Launch and from the stored agreement
 * key. The last tests cover the agreement text, the privacy address and the dialog's layout.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "engine/platform/Screen.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "framework/core/Launch.h"
#include "framework/lang/AccessMgr.h"
#include "framework/save/LocalSave.h"
#include "platform/PlatformManager.h"
#include "platform/ads/DesktopAdapter.h"
#include "platform/ads/PlatformUi.h"
#include "platform/config/PlatformConfig.h"
#include "support/TestGame.h"

namespace {

const char* kDialog = "/PlatformManager/Canvas/FirstStartTip";

// A missing object, one hidden through a parent and one already being destroyed all count as not
// shown, so a closing dialog is gone even while Find still returns it.
bool Shown(const std::string& path) {
    engine::GameObject* go = engine::Scene::Current().Find(path);
    return go && go->activeInHierarchy() && !go->IsDestroying();
}

// Checks HasInstance first, because the question is also asked during start-up, before Launch has
// to exist.
bool Ready() { return Launch::HasInstance() && Launch::Instance()->isAllInit; }

}  // namespace

// storeAgreement keeps its default here, unlike in the tests that want the dialog. The 0.3 seconds
// stepped fall inside the half second wait, so the game must be neither asking nor ready.
TEST(Agreement, StoredOnAnEarlierRunStartUpGoesOnHalfASecondLaterWithoutTheDialog) {
    TestGame game;
    game.askAgreement = true;
    ASSERT_TRUE(game.Boot());
    game.StepSeconds(0.3);
    EXPECT_FALSE(Shown(kDialog));
    EXPECT_FALSE(Ready()) << "the half second before the SDK starts";
    EXPECT_TRUE(game.StepUntilReady(60));
}

TEST(Agreement, AFirstStartWaitsForAgreeStoresItAndTheNextStartAsksNoMore) {
    TestGame game;
    game.storeAgreement = false;
    game.askAgreement = true;
    ASSERT_TRUE(game.Boot());
    // Long enough to show that the dialog does not give way by itself: start-up waits until a
    // button is tapped.
    game.StepSeconds(5);
    ASSERT_TRUE(Shown(kDialog));
    EXPECT_FALSE(Ready());
    EXPECT_TRUE(game.HasLog("显示隐私协议"));

    // Reading the agreement changes nothing stored.
    ASSERT_TRUE(game.TapUI(std::string(kDialog) + "/Panel/BtnUserAgreement"));
    game.Step(2);
    ASSERT_TRUE(Shown("/PlatformManager/Canvas/UserAgreement"));
    ASSERT_TRUE(game.TapUI("/PlatformManager/Canvas/UserAgreement/BtnClose"));
    game.Step(2);
    // The default of 0 makes a missing entry and a stored 0 look alike; both mean that nobody has
    // agreed.
    EXPECT_EQ(LocalSave::GetInt(PlatformManager::kAgreementKey, 0), 0);

    ASSERT_TRUE(game.TapUI(std::string(kDialog) + "/Panel/BtnAgree"));
    game.Step(2);
    EXPECT_FALSE(Shown(kDialog));
    EXPECT_EQ(LocalSave::GetInt(PlatformManager::kAgreementKey, 0), 1);
    EXPECT_TRUE(game.StepUntilReady(120));

    // The first start logged the same line, so without this the check after the restart would find
    // the old one.
    game.ClearLogs();
    ASSERT_TRUE(game.Restart());
    game.Step(3);
    EXPECT_FALSE(Shown(kDialog));
    EXPECT_FALSE(game.HasLog("显示隐私协议"));
    EXPECT_TRUE(game.StepUntilReady(120));
}

TEST(Agreement, DisagreeAsksToQuitAndStayingBringsTheDialogBack) {
    TestGame game;
    game.storeAgreement = false;
    game.askAgreement = true;
    // The simulated ads bring in the DesktopAdapter, whose quit hook this test needs; the cast
    // below gives null for any other adapter.
    ASSERT_TRUE(game.Boot({"--ads", "simulate"}));
    game.StepSeconds(2);
    bool quit = false;
    auto* desktop = dynamic_cast<DesktopAdapter*>(PlatformManager::Instance()->adapter.get());
    ASSERT_NE(desktop, nullptr);
    // Replaces the real way out with a flag, so tapping the quit button can be checked without
    // ending the test process.
    desktop->quit = [&] { quit = true; };

    ASSERT_TRUE(game.TapUI(std::string(kDialog) + "/Panel/BtnDisagree"));
    game.Step(3);
    EXPECT_FALSE(Shown(kDialog)) << "the exit question stands alone";
    ASSERT_TRUE(Shown("/PlatformManager/Canvas/ExitDialog"));
    ASSERT_TRUE(game.TapUI("/PlatformManager/Canvas/ExitDialog/Card/BtnCancel"));
    game.Step(3);
    EXPECT_TRUE(Shown(kDialog));
    // Cancelling the exit question is no consent: the dialog is back and start-up still waits.
    EXPECT_FALSE(Ready());

    ASSERT_TRUE(game.TapUI(std::string(kDialog) + "/Panel/BtnDisagree"));
    game.Step(3);
    ASSERT_TRUE(game.TapUI("/PlatformManager/Canvas/ExitDialog/Card/BtnQuit"));
    game.Step(1);
    EXPECT_TRUE(quit);
    // Quitting stores nothing, so a refusal is not remembered as an answer.
    EXPECT_EQ(LocalSave::GetInt(PlatformManager::kAgreementKey, 0), 0);
}

// Without askAgreement a start has nobody to tap the dialog, whether it is a plain run or the
// autoplayer. It goes on and logs that it skipped the question, but leaves the key at 0, so a
// skipped question never counts as consent.
TEST(Agreement, RunsNobodyAnswersNeitherWaitNorStoreAndSaySo) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"--world", "2", "--autoplay"}}) {
        TestGame game;
        game.storeAgreement = false;
        ASSERT_TRUE(game.Boot(args));
        EXPECT_TRUE(game.StepUntilReady(120));
        EXPECT_FALSE(Shown(kDialog));
        EXPECT_TRUE(game.HasLog("Privacy agreement skipped"));
        EXPECT_EQ(LocalSave::GetInt(PlatformManager::kAgreementKey, 0), 0);
    }
}

TEST(Agreement, TheUserAgreementShowsTheOperatorsTextsAsWrittenNeverAsMarkup) {
    TestGame game;
    ASSERT_TRUE(game.Boot({"--lang", "en"}));
    ASSERT_TRUE(game.StepUntilReady());
    PlatformConfig& config = PlatformConfig::Instance();
    // The company name contains a tag and the placeholder of another field. The text must be
    // filled in one pass: replacing the e-mail placeholder after the name was inserted would also
    // change the name.
    config.OperatingCompany = "<color=#FF0000>Acme</color> {OperatingCompanyEmail}";
    config.OperatingCompanyEmail = "help@example.com";
    config.OperatingCompanyAddr = "1 <b>Main</b> St";
    // Opened only after the fields are set, because the text checked below has to contain these
    // values.
    PlatformManager::Instance()->ShowUserAgreement();
    engine::GameObject* panel = engine::Scene::Current().Find("/PlatformManager/Canvas/UserAgreement");
    engine::ui::Text* text = PlatformUi::TextAt(panel, "Scroll View/Viewport/Content/Content");
    ASSERT_NE(text, nullptr);
    // With rich text off, the tags appear as the characters the operator wrote.
    EXPECT_FALSE(text->supportRichText);
    const std::string& body = text->text();
    EXPECT_NE(body.find("<color=#FF0000>Acme</color> {OperatingCompanyEmail}, the operator"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("write to help@example.com or to 1 <b>Main</b> St."), std::string::npos) << body;
    // The credits line names the operator and the project.
    engine::ui::Text* name = PlatformUi::TextAt(panel, "Auther/auther");
    engine::ui::Text* project = PlatformUi::TextAt(panel, "Auther/auther_number");
    ASSERT_TRUE(name && project);
    EXPECT_EQ(name->text(), config.OperatingCompany);
    EXPECT_EQ(project->text(), config.ProjectID);
}

TEST(Agreement, ThePrivacyPolicyOpensOnlyAWebAddress) {
    TestGame game;
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.StepUntilReady());
    std::vector<std::string> opened;
    // Collects addresses instead of handing them to the system, so the test opens no browser.
    engine::UrlOpener::SetLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Privacy : AdapterBase {
        std::string url;
        std::string getPrivacyUrl() override { return url; }
    };
    auto owned = std::make_unique<Privacy>();
    // Kept because ownership moves to the manager on the next line. The pointer stays valid while
    // the manager holds this adapter and lets the loop change the address.
    Privacy* adapter = owned.get();
    PlatformManager::Instance()->adapter = std::move(owned);
    // The https address opens and the file address does not. The empty one logs that there is no
    // address, and the count of one below shows that the file address is not reported that way.
    for (const char* url : {"https://example.com/privacy?projectId=1", "file:///etc/passwd", ""}) {
        adapter->url = url;
        PlatformManager::Instance()->ShowPrivacyPolicy();
    }
    // The launcher refers to the local list, so it is removed before that list goes out of scope.
    engine::UrlOpener::SetLauncher(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/privacy?projectId=1"});
    EXPECT_EQ(game.CountLog("this build has no privacy policy address"), 1);
}

TEST(Agreement, TheDialogIsWholeOnPortraitAndLandscapeScreens) {
    TestGame game;
    game.storeAgreement = false;
    game.askAgreement = true;
    ASSERT_TRUE(game.Boot());
    game.StepSeconds(5);
    ASSERT_TRUE(Shown(kDialog));
    engine::GameObject* panel = engine::Scene::Current().Find(std::string(kDialog) + "/Panel");
    ASSERT_NE(panel, nullptr);
    // The screen size is global, so it is remembered here and put back at the end for the tests
    // that follow.
    const int w0 = engine::Screen::width(), h0 = engine::Screen::height();
    for (auto [w, h, scale] : {std::tuple{540, 960, 100},
                               {1080, 1920, 100},
                               {1280, 720, 100},
                               {900, 600, 100},
                               {540, 960, 150},
                               {1080, 1920, 150},
                               {1280, 720, 150},
                               {900, 600, 150}}) {
        AccessMgr::Instance().SetUiScale(scale);
        engine::Screen::SetSize(w, h);
        // Lays out the canvases at once; without it the corners would still belong to the previous
        // size and scale.
        engine::ui::UpdateCanvases();
        engine::Vec3 k[4];
        // Corner 0 is the lower left and corner 2 the upper right, so these two are enough to show
        // that the whole panel lies on the screen.
        engine::ui::RectTransform::Of(*panel)->GetWorldCorners(k);
        EXPECT_GE(k[0].x, 0) << w << "x" << h << " " << scale << "%";
        EXPECT_GE(k[0].y, 0) << w << "x" << h << " " << scale << "%";
        EXPECT_LE(k[2].x, w) << w << "x" << h << " " << scale << "%";
        EXPECT_LE(k[2].y, h) << w << "x" << h << " " << scale << "%";
    }
    engine::Screen::SetSize(w0, h0);
}
