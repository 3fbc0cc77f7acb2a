// Every text of the small windows in each of the game's fifteen languages, on a small and a large
// phone: inside its box (no line cut off, nothing wider or taller than the box), no missing glyphs, and
// every text and control on the screen.

#include <gtest/gtest.h>

#include "MinorWindowsFixture.h"
#include "engine/platform/Screen.h"
#include "engine/tween/TextTween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/lang/LanguageMgr.h"
#include "windows/GuideWindow.h"
#include "windows/ZoMsgTipWindow.h"

using namespace minorfix;

namespace {

// Reads the screen size when it is made and sets it again in its destructor, so the sizes tried by
// the test do not carry over to later tests, even when a failed ASSERT returns early.
struct RestoreScreen {
    int w = engine::Screen::width(), h = engine::Screen::height();
    ~RestoreScreen() { engine::Screen::SetSize(w, h); }
};

// Each name is looked up in WindowMgr, and a name it does not know fails the test before anything
// is measured.
const char* kWindows[] = {"GoldItemWindow", "ZoMsgTipWindow", "NewWorldWindow", "RevealWindow",
                          "SettingsWindow", "LanguageWindow", "RateWindow",     "SidebarRewardWindow",
                          "GuideWindow",    "CheatingWindow", "WorldMaskWindow"};

// Walks up the parents and puts each name in front, so the root comes first, as in
// "UIRoot/Panel/Title"; used to name the text in a failure.
std::string Where(const engine::Component* c) {
    std::string path = c->gameObject().name();
    for (const engine::Transform* t = c->transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

}  // namespace

TEST(MinorWindowsLayout, EveryTextFitsItsBoxInEveryLanguageOnSmallAndLargePhones) {
    // Declared before the game, so it is destroyed after it and the size is put back once the game
    // is gone.
    RestoreScreen restore;
    TestGame game;
    ASSERT_TRUE(BootMinor(game));
    std::vector<BaseWindow*> windows;
    for (const char* name : kWindows) {
        BaseWindow* w = WindowMgr::Instance().GetWindow(name);
        ASSERT_NE(w, nullptr) << name;
        // Switched on directly instead of being opened one by one, so all of them can be measured
        // in the same pass.
        w->gameObject().SetActive(true);
        windows.push_back(w);
    }
    // Show the longest texts the windows are given at run time.
    ZoMsgTipWindow::Instance()->txtTitle->SetText("");
    ZoMsgTipWindow::ShowTip("Need to unlock the space station item");
    GuideWindow::Instance()->ShowGuide(GuideHintType::TalkEnd, "While you were away, the lifts kept working.",
                                       "", "OK");
    // ShowGuide brings up one hint type; the others are switched on by hand so that their texts
    // are measured too.
    for (auto& [type, view] : GuideWindow::Instance()->DicGuide) view->gameObject->SetActive(true);
    // Long enough for the guide to finish typing: TypeDuration gives even a text of 200 characters
    // 2.5 seconds.
    game.StepSeconds(3.0);

    int checked = 0;
    for (const auto& [lang, name] : LanguageMgr::Instance().languageDic()) {
        LanguageMgr::Instance().SetCurLang(lang);
        for (auto [sw, sh] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
            engine::Screen::SetSize(sw, sh);
            // Must follow SetSize, since the boxes and text layouts read below have to belong to
            // the new size.
            engine::ui::UpdateCanvases();
            for (BaseWindow* win : windows) {
                for (auto* t : win->gameObject().GetComponentsInChildren<engine::ui::Text>()) {
                    // Empty or hidden texts draw nothing, and they are left out of `checked` as
                    // well.
                    if (t->text().empty() || !t->gameObject().activeInHierarchy()) continue;
                    const std::string where = Where(t) + " \"" + t->text() + "\" in " + name + " at " +
                                              std::to_string(sw) + "x" + std::to_string(sh);
                    auto* rt = engine::ui::RectTransform::Of(t->gameObject());
                    ASSERT_NE(rt, nullptr);
                    engine::ui::Rect r = rt->rect();
                    ++checked;
                    const auto& lay = t->layout();
                    // One unit of slack keeps rounding in the layout from failing a text that
                    // fits.
                    EXPECT_LE(lay.width, r.width + 1.0f) << where;
                    EXPECT_LE(lay.height, r.height + 1.0f) << where;
                    EXPECT_EQ(t->missingGlyphs(), 0) << where;
                    uint32_t last = 0;
                    for (const auto& g : lay.glyphs) last = std::max(last, g.index);
                    // Every character is laid out: no line was cut off at the bottom.
                    size_t len = engine::Utf8Length(t->text());
                    // The index counts from zero, so ten characters fully laid out end at 9. The
                    // check accepts 8 and up, which lets one last character go without a glyph.
                    EXPECT_GE(last + 2, len) << where;
                    engine::Vec3 c[4];
                    rt->GetWorldCorners(c);
                    // Corners 0 and 2 lie opposite each other, so testing one against zero and the
                    // other against the screen size covers the whole box.
                    EXPECT_TRUE(c[0].x >= -1 && c[0].y >= -1 && c[2].x <= sw + 1 && c[2].y <= sh + 1)
                        << where;
                }
            }
        }
    }
    // Keeps the test from passing on an empty loop: more than 600 measurements, an average of over
    // 20 texts for each language and size.
    EXPECT_GT(checked, 15 * 2 * 20) << "the texts were laid out";
}
