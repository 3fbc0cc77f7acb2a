// Look-up of translations, the language manager, and texts that translate themselves again when the
// language changes.

#include <gtest/gtest.h>

#include "LangTestFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "engine/window/SystemLocale.h"
#include "framework/lang/LangProxy.h"
#include "framework/lang/LanguageMgr.h"
#include "framework/lang/UtilUi.h"
#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"
#include "framework/util/Util.h"

namespace {

using engine::ui::Text;

// Adds a small table with gaps to the bare fixture, because many rules here concern empty cells.
// Switching goes through LanguageMgr, which saves the choice, tells the text engine and announces
// LangChange; texts that carry a LangProxy then look up their key again.
class LanguageTest : public LangTestFixture {
protected:
    void SetUp() override {
        LangTestFixture::SetUp();
        // "Build" has German, French and both Chinese cells but no Spanish one; "Two lines" has
        // simplified Chinese alone. The doubled backslash puts a backslash and an n into the cell,
        // not a line break, which GetValue has to make.
        LoadTable({
            {"Build", "建造", "Bauen", "", "Construire", "", "", "", "", "", "", "", "", "", "建造(繁)"},
            {"Two lines", "第一行\\n第二行"},
            {"Lv.{0}", "等级{0}", "Stufe {0}"},
            {"{0} of {1:00}", "{1:00}中的{0}"},
        });
    }
    Text* MakeText(const std::string& authored, bool active = true) {
        engine::GameObject* go = engine::Scene::Current().CreateObject("label");
        // Set before the Text is added, so the component of a hidden text starts out on an
        // inactive object.
        go->SetActive(active);
        Text* t = go->AddComponent<Text>();
        t->SetText(authored);
        return t;
    }
    static void SetLang(SystemLanguage lang) { LanguageMgr::Instance().SetCurLang(lang); }
};

TEST_F(LanguageTest, GetValueFallsBackToTheKeyAndTurnsBackslashNIntoLineBreaks) {
    struct Case {
        SystemLanguage lang;
        std::string key, expected;
    };
    // English and Chinese have no column and Spanish has an empty cell here: all three end in the
    // key itself, which doubles as the English text. An unknown key comes back unchanged too.
    const Case cases[] = {
        {SystemLanguage::ChineseSimplified, "Build", "建造"},
        {SystemLanguage::German, "Build", "Bauen"},
        {SystemLanguage::ChineseTraditional, "Build", "建造(繁)"},
        {SystemLanguage::Spanish, "Build", "Build"},  // empty cell
        {SystemLanguage::English, "Build", "Build"},
        {SystemLanguage::Chinese, "Build", "Build"},  // no column of its own
        {SystemLanguage::ChineseSimplified, "Not in the table", "Not in the table"},
        {SystemLanguage::ChineseSimplified, "", ""},
        {SystemLanguage::ChineseSimplified, "Two lines", "第一行\n第二行"},
    };
    for (const Case& c : cases) {
        SetLang(c.lang);
        EXPECT_EQ(RefLanguage::GetValue(c.key), c.expected) << SystemLanguageName(c.lang) << " " << c.key;
    }
}

TEST_F(LanguageTest, AFirstStartIsInSimplifiedChineseAndEveryChangeIsSavedAndAnnounced) {
    int changes = 0;
    static int* counter = nullptr;
    counter = &changes;
    // The unary plus turns the lambda into a plain function pointer, which cannot capture; the
    // static pointer lets it reach the local count.
    BroadcastCallBack onChange(+[](const MsgArgs&) { ++*counter; });
    Send::RegisterMsg(SendType::LangChange, onChange);

    LanguageMgr& mgr = LanguageMgr::Instance();
    EXPECT_EQ(mgr.CurLang(), SystemLanguage::English);
    // Nothing is saved and the fixture reports no system language, so Init falls through to
    // simplified Chinese, saves it as 40 and announces it once.
    mgr.Init();
    EXPECT_EQ(mgr.CurLang(), SystemLanguage::ChineseSimplified);
    EXPECT_EQ(LocalSave::GetInt("CurLanguage", -1), 40);
    EXPECT_EQ(changes, 1);
    // One more than the table's fourteen columns: English has no column, and its entry comes
    // first.
    EXPECT_EQ(mgr.languageDic().size(), 15u);
    EXPECT_EQ(mgr.languageDic().front().second, "English");

    EXPECT_TRUE(mgr.SetLanguageByCode("de"));
    EXPECT_EQ(LocalSave::GetInt("CurLanguage", -1), 15);
    EXPECT_EQ(changes, 2);
    // A refused code leaves the language and the number of announcements as they were and logs one
    // line.
    EXPECT_FALSE(mgr.SetLanguageByCode("klingon"));
    EXPECT_EQ(mgr.CurLang(), SystemLanguage::German);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(CountLog("Unknown language code: klingon"), 1);
    // The handler has to go before the local count leaves scope, since it writes through the
    // static pointer.
    Send::UnregisterMsg(SendType::LangChange, onChange);
}

TEST_F(LanguageTest, AStartTakesTheSavedLanguageElseTheSystemsElseSimplifiedChinese) {
    LanguageMgr& mgr = LanguageMgr::Instance();
    mgr.Init();
    mgr.SetCurLang(SystemLanguage::English);
    LanguageMgr::Instance().Init();  // the next start reads the save back
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), SystemLanguage::English) << "the player's choice is kept";

    // A saved number the game does not offer: one line, then the first start's choice.
    LocalSave::SetInt("CurLanguage", 77);
    engine::SystemLocale::Replace([] { return std::vector<std::string>{"de_AT.UTF-8"}; });
    LanguageMgr::Instance().Init();
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), SystemLanguage::German);
    EXPECT_EQ(CountLog("saved language 77"), 1);
    EXPECT_EQ(LocalSave::GetInt("CurLanguage", -1), 15);

    struct Case {
        std::vector<std::string> locales;
        SystemLanguage expected;
        int logged;  // lines saying none was offered
    };
    // Encoding and @ suffixes are ignored, and for zh the script or region decides: Hant and TW
    // give the traditional form. An empty list is silent, while a list without a match logs one
    // line. The last row mixes control bytes, an overlong name, an empty one and a bare separator,
    // which must neither match nor flood the log.
    const Case cases[] = {
        {{"ja_JP"}, SystemLanguage::Japanese, 0},
        {{"pt_BR.UTF-8@x"}, SystemLanguage::Portuguese, 0},
        {{"zh_TW"}, SystemLanguage::ChineseTraditional, 0},
        {{"zh_Hant_HK"}, SystemLanguage::ChineseTraditional, 0},
        {{"zh_CN"}, SystemLanguage::ChineseSimplified, 0},
        {{"pl_PL", "tr_TR"}, SystemLanguage::Turkish, 0},  // the first one the game has
        {{}, SystemLanguage::ChineseSimplified, 0},
        {{"pl_PL"}, SystemLanguage::ChineseSimplified, 1},
        {{"\x01\xff;rm -rf", std::string(5000, 'e'), "", "_"}, SystemLanguage::ChineseSimplified, 1},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count and the length check below see its lines alone.
        logs.clear();
        EXPECT_EQ(LanguageMgr::FirstStartLanguage(c.locales), c.expected)
            << testing::PrintToString(c.locales);
        EXPECT_EQ(CountLog("none of the system's languages"), c.logged);
        for (const std::string& l : logs) EXPECT_LT(l.size(), 200u) << "outside text is cut short";
    }
}

TEST_F(LanguageTest, TheTextEngineIsToldEachLanguageSoHanCharactersTakeItsForms) {
    LanguageMgr& mgr = LanguageMgr::Instance();
    mgr.Init();
    EXPECT_EQ(engine::ui::FontLibrary::Language(), "zh-Hans");
    // Chinese shares the tag of the simplified form although the table has no column for it.
    const std::pair<SystemLanguage, const char*> tags[] = {
        {SystemLanguage::Japanese, "ja"},
        {SystemLanguage::Korean, "ko"},
        {SystemLanguage::ChineseTraditional, "zh-Hant"},
        {SystemLanguage::Chinese, "zh-Hans"},
        {SystemLanguage::German, "de"},
        {SystemLanguage::English, "en"},
    };
    for (auto [lang, tag] : tags) {
        SetLang(lang);
        EXPECT_EQ(engine::ui::FontLibrary::Language(), tag) << static_cast<int>(lang);
    }
    // The fixture's Reset does not name FontLibrary, so the language set here is taken back by
    // hand.
    engine::ui::FontLibrary::SetLanguage("");
}

TEST_F(LanguageTest, DisplayNamesAndLanguageCodes) {
    LanguageMgr& mgr = LanguageMgr::Instance();
    mgr.Init();
    EXPECT_EQ(mgr.GetLanguageDesc(SystemLanguage::Chinese), "简体中文");
    EXPECT_EQ(mgr.GetLanguageDesc(SystemLanguage::Korean), "한국어");
    EXPECT_EQ(mgr.GetLanguageDesc(SystemLanguage::Turkish), "Türkçe");
    // A number outside the known languages falls back to English.
    EXPECT_EQ(mgr.GetLanguageDesc(static_cast<SystemLanguage>(99)), "English");

    // Short codes, the table's column headings and full names are accepted, in upper or lower case
    // and with a hyphen or an underscore.
    const std::pair<const char*, SystemLanguage> codes[] = {
        {"en", SystemLanguage::English},
        {"zh-CN", SystemLanguage::ChineseSimplified},
        {"CN", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"ZH_TW", SystemLanguage::ChineseTraditional},
        {"Vietnamese", SystemLanguage::Vietnamese},
        {"pt", SystemLanguage::Portuguese},
        {"TH", SystemLanguage::Thai},
    };
    for (auto [code, lang] : codes) EXPECT_EQ(LanguageMgr::ParseLanguageCode(code), lang) << code;
    // "key" is refused although Key heads the table's first column, and "zh-XX" is not cut down to
    // zh.
    for (const char* bad : {"", "key", "xx", "zh-XX"})
        EXPECT_FALSE(LanguageMgr::ParseLanguageCode(bad)) << bad;
}

TEST_F(LanguageTest, TextsSetByCodeTranslateAgainWithTheirLastArguments) {
    SetLang(SystemLanguage::ChineseSimplified);
    Text* plain = MakeText("");
    Text* level = MakeText("");
    Text* both = MakeText("");
    Util::SetText(plain, "Build");
    Util::SetTextFormat(level, "Lv.{0}", {3});
    // Replaces the stored argument, so the language changes below show 4 and not 3.
    Util::SetTextFormat(level, "Lv.{0}", {4});
    // Placeholders go by number, so the Chinese cell can put {1:00} first; the 00 pads 7 to 07.
    Util::SetTextFormat(both, "{0} of {1:00}", {"a", 7});
    EXPECT_EQ(plain->text(), "建造");
    EXPECT_EQ(level->text(), "等级4");
    EXPECT_EQ(both->text(), "07中的a");

    SetLang(SystemLanguage::German);
    EXPECT_EQ(plain->text(), "Bauen");
    EXPECT_EQ(level->text(), "Stufe 4");
    EXPECT_EQ(both->text(), "a of 07");  // no German cell: the key, formatted

    SetLang(SystemLanguage::English);
    EXPECT_EQ(plain->text(), "Build");
    EXPECT_EQ(level->text(), "Lv.4");

    // A plain key after a formatted one forgets the old arguments.
    Util::SetText(level, "Build");
    SetLang(SystemLanguage::ChineseSimplified);
    EXPECT_EQ(level->text(), "建造");
    // Repeated calls on the same text share one LangProxy; a second one would write to the text as
    // well.
    EXPECT_EQ(level->gameObject().GetComponents<LangProxy>().size(), 1u);
}

TEST_F(LanguageTest, AuthoredTextsTranslateTheirKeyOrTheirOwnText) {
    SetLang(SystemLanguage::ChineseSimplified);
    engine::GameObject* go = engine::Scene::Current().CreateObject("authored");
    // Both objects stay inactive while they are put together: a proxy's key is set after the proxy
    // is added and must be there when the object comes alive.
    go->SetActive(false);
    go->AddComponent<Text>()->SetText("Build");
    go->AddComponent<LangProxy>();
    engine::GameObject* keyed = engine::Scene::Current().CreateObject("keyed");
    keyed->SetActive(false);
    Text* keyedText = keyed->AddComponent<Text>();
    keyedText->SetText("placeholder");
    keyed->AddComponent<LangProxy>()->key = "Two lines";

    go->SetActive(true);
    keyed->SetActive(true);
    EXPECT_EQ(go->GetComponent<Text>()->text(), "建造");
    EXPECT_EQ(keyedText->text(), "第一行\n第二行");
    // The look-up starts from the remembered key, not from the Chinese text on show. "Two lines"
    // has no German cell, so the key appears rather than the placeholder.
    SetLang(SystemLanguage::German);
    EXPECT_EQ(go->GetComponent<Text>()->text(), "Bauen");
    EXPECT_EQ(keyedText->text(), "Two lines");
}

TEST_F(LanguageTest, ATextSetWhileHiddenShowsTheLanguageCurrentWhenItAppears) {
    SetLang(SystemLanguage::ChineseSimplified);
    Text* hidden = MakeText("", false);
    Util::SetText(hidden, "Build");
    // Changed while the text is hidden, so the text has to take the current language on
    // activation. The switch after that shows it also follows later changes.
    SetLang(SystemLanguage::German);
    hidden->gameObject().SetActive(true);
    EXPECT_EQ(hidden->text(), "Bauen");
    SetLang(SystemLanguage::ChineseTraditional);
    EXPECT_EQ(hidden->text(), "建造(繁)");
}

TEST_F(LanguageTest, ADestroyedTextStopsListening) {
    SetLang(SystemLanguage::ChineseSimplified);
    Text* t = MakeText("");
    Util::SetText(t, "Build");
    // Counted after SetText, so it includes this text's handler; destroying the object must remove
    // exactly that one.
    const size_t before = Send::Instance().HandlerCount(SendType::LangChange);
    engine::Scene::Current().DestroyImmediate(&t->gameObject());
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::LangChange), before - 1);
    SetLang(SystemLanguage::German);  // must not touch the destroyed text
    // A null text is accepted and ignored.
    Util::SetText(nullptr, "Build");
}

}  // namespace
