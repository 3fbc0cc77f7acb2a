// Sprites by atlas and name through Util, and the framework's start-up hooks for the view managers.

#include <gtest/gtest.h>

#include "LangTestFixture.h"
#include "engine/assets/AssetStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/lang/UtilUi.h"
#include "framework/util/Util.h"

namespace {

class UtilUiTest : public LangTestFixture {};

TEST_F(UtilUiTest, AMissingSpriteLogsTwiceAndClearsTheImage) {
    // A root that does not exist makes the load fail whatever assets the machine has.
    engine::AssetStore::SetRoot("/nonexistent-assets");
    engine::GameObject* go = engine::Scene::Current().CreateObject("Icon");
    go->AddComponent<engine::ui::RectTransform>()->SetSizeDelta(engine::Vec2(40, 40));
    auto* image = go->AddComponent<engine::ui::Image>();
    // The last argument is true here, and a missing sprite must still leave the authored size of
    // 40 by 40.
    Util::SetSprite(image, "MAlloyPoint", "UI/Machine", true);
    EXPECT_EQ(image->sprite(), nullptr);
    // The two messages come from different steps: the loader names the full path with Atlas/ in
    // front, and then the caller reports atlas and sprite name.
    EXPECT_EQ(CountLog("Load_UISprite: sprite = Atlas/UI/Machine/MAlloyPoint, failed!"), 1);
    EXPECT_EQ(CountLog("Sprite is null UI/Machine/MAlloyPoint"), 1);
    EXPECT_EQ(go->GetComponent<engine::ui::RectTransform>()->sizeDelta(), engine::Vec2(40, 40));
    Util::SetSprite(nullptr, "MAlloyPoint", "UI/Machine");  // nothing, not even a log
    EXPECT_EQ(CountLog("Sprite is null UI/Machine/MAlloyPoint"), 1);
    engine::AssetStore::ClearCache();
}

}  // namespace
