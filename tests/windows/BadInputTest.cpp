// Damaged window assets and data the windows cannot use: logged, nothing crashes, nothing is queued.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/AssetStore.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "framework/lang/UtilUi.h"
#include "framework/refdata/RefLanguage.h"
#include "model/building/BuildingData.h"
#include "model/facility/FacilityData.h"
#include "model/refdata/RefBuildingData.h"
#include "model/refdata/RefFacilityData.h"
#include "windows/FacilityWindow.h"
#include "windows/SSWindow.h"
#include "windows/WindowsGameFixture.h"

namespace {

// A window component on a bare object: an asset that lost every child.
template <class W>
W* BareWindow(const char* name) {
    // Builds the window by hand: the object gets its RectTransform and is switched off before the
    // window component is added, and InitWindow is called directly. Every child lookup in the
    // window then finds nothing, as no prefab stands behind it.
    engine::GameObject* go = engine::Scene::Current().CreateObject(name);
    go->AddComponent<engine::ui::RectTransform>();
    go->SetActive(false);
    W* w = go->AddComponent<W>();
    w->InitWindow();
    return w;
}

}  // namespace

TEST_F(WindowsGame, WindowAssetsWithoutTheirChildrenAreLoggedAndStillRun) {
    // Clears earlier messages so that the counts below cover only what the bare windows log.
    game.ClearLogs();
    MainWindow* m = BareWindow<MainWindow>("BrokenMain");
    m->OnPreOpen();
    m->InitMsg();
    // A long step right after opening, so that timed work in the window also runs without its
    // children.
    m->Step(500.0f);
    m->Reset();
    m->ClearMsg();
    // Only a count above zero is asked for, since the same missing child may be looked up more
    // than once.
    EXPECT_GT(game.CountLog("MainWindow: no touch area at Root/imgCtrl"), 0);
    EXPECT_GT(game.CountLog("MainWindow: no button at Root/Button/BtnCar"), 0);

    SSWindow* s = BareWindow<SSWindow>("BrokenStation");
    s->OnPreOpen();
    s->Step(1.0f);
    // Without the FacilityItem object to build rows from, the list must stay empty.
    EXPECT_TRUE(s->buildingUIViews.empty());
    EXPECT_GT(game.CountLog("SSWindow: no object at Root/Scroll View/Viewport/Content/FacilityItem"), 0);

    FacilityWindow* f = BareWindow<FacilityWindow>("BrokenFacilities");
    f->OnPreOpen();
    f->Step(1.0f);
    EXPECT_GT(game.CountLog("FacilityWindow: no button at Root/Facility/Top/btnClose"), 0);
    // Checked after all three windows have run, so it covers a stray entry from any of them.
    EXPECT_TRUE(Buildings()->ListSchedule.empty());
    EXPECT_TRUE(Facilities()->ListSchedule.empty());
}

// Every icon the model names is in its pack, and every text the windows show has all 15 languages.
TEST_F(WindowsGame, EveryIconAndWindowTextExists) {
    // Asks only whether the path resolves; the kind that Probe reports is not used.
    auto has = [](const std::string& path) {
        engine::AssetKind kind;
        return engine::AssetStore::Probe(path, kind);
    };
    // Fixed texts come first, and the names from the model are added in the loop below. The key is
    // the English text itself, with placeholders such as {0} left unfilled, because the lookup
    // happens before any number is put in.
    std::vector<std::string> keys = {"Build",
                                     "Upgrade",
                                     "Under Construction",
                                     "Queuing",
                                     "Lv{0}",
                                     "Max Level",
                                     "Finish all Lv{0} items",
                                     "Need to upgrade the previous items",
                                     "Need to unlock the space station item",
                                     "locked",
                                     "Need to unlock the previous items",
                                     "Need to unlock the facility item",
                                     "Queue Max",
                                     "Permanent",
                                     "Space Station",
                                     "Facilities",
                                     "Next World",
                                     "Waiting List",
                                     "NEW",
                                     "World Progress",
                                     "Free"};
    for (int world = 1; world <= 3; ++world) {
        FactoryInfo* info = FactoryMgr::Instance().GetFactoryInfoFromID(world);
        ASSERT_NE(info, nullptr);
        // Asset paths are built from the factory's own ID: an ID of 1 gives "Atlas/UI/SS_w1/" for
        // part icons and "Atlas/UI/Material_w1/" for currencies.
        int fid = info->FactoryID;
        EXPECT_TRUE(has("Atlas/UI/Space/Space_" + std::to_string(fid)));
        for (BuildingItemData* p : info->buildingInfo->BuildingItemDataList) {
            EXPECT_TRUE(has("Atlas/UI/SS_w" + std::to_string(fid) + "/" + p->GetIconName()))
                << p->GetIconName();
            keys.push_back(p->RefData->Tittle);
        }
        for (BuildingData* b : info->buildingInfo->BuildingDataList) keys.push_back(b->config->Name);
        for (FacilityData* f : info->facilityInfo->FacilityDataList) {
            EXPECT_TRUE(has("Atlas/UI/Machine/" + f->GetIconName())) << f->GetIconName();
            keys.push_back(f->RefData->Tittle);
            keys.push_back(f->RefData->Content);
            // Currency icons are named after the enum value, so renaming a value means renaming
            // its icon in every world's pack.
            for (EnumCurrencyType t : f->GetBuildItem()->BuildCurrencyTypeList)
                EXPECT_TRUE(has("Atlas/UI/Material_w" + std::to_string(fid) + "/" + EnumName(t)));
        }
    }
    // The texts of all worlds are checked together. A key gathered twice is simply checked twice.
    for (const std::string& key : keys) {
        const RefLanguage* row = RefLanguage::cacheMap.Get(key);
        ASSERT_NE(row, nullptr) << "no row for \"" << key << "\"";
        for (std::string_view col : RefLanguage::kColumns) {
            // A column that is not found and a cell that is empty both fail here, and the message
            // names the key and the language.
            const std::string* cell = row->Column(col);
            EXPECT_TRUE(cell && !cell->empty()) << "\"" << key << "\" has no " << col;
        }
    }
}

TEST_F(WindowsGame, AMissingSpriteOrTextKeyShowsPlainlyAndIsLogged) {
    SSWindow* w = SSWindow::Instance();
    ASSERT_NE(w, nullptr);
    // The window check comes before the clearing, so only messages from the two probes are
    // counted.
    game.ClearLogs();
    engine::GameObject* go = engine::Scene::Current().CreateObject("Probe");
    go->AddComponent<engine::ui::RectTransform>();
    auto* img = go->AddComponent<engine::ui::Image>();
    Util::SetSprite(img, "NoSuchPart", "UI/SS_w1");
    // A name missing from the pack must leave the image without a sprite, and the log must mention
    // that name.
    EXPECT_EQ(img->sprite(), nullptr);
    EXPECT_GT(game.CountLog("NoSuchPart"), 0);
    auto* txt = engine::Scene::Current().CreateObject("ProbeText")->AddComponent<engine::ui::Text>();
    Util::SetText(txt, "A key nobody translated");
    // A key without a row is shown as it is, so the player reads the English key and not an empty
    // label.
    EXPECT_EQ(txt->text(), "A key nobody translated");
}
