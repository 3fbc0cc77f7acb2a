// TestGame's taps: a finger pressed in one frame and lifted in the next, through the input module and the
// event system of the booted game, onto UI objects by path and world objects by position.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/FrameTime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/camera/CameraViewMgr.h"
#include "framework/tutorial/TutorialMgr.h"
#include "support/TestGame.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::ui::EventTriggerType;

// Records the pointer events it is given with the frame each came in.
class Probe : public engine::Component, public engine::ui::IPointerHandler {
public:
    std::vector<std::pair<EventTriggerType, int64_t>> events;
    bool HandlesEvent(EventTriggerType) const override { return true; }
    void OnPointerEvent(EventTriggerType type, engine::ui::PointerEventData&) override {
        events.push_back({type, engine::FrameTime::FrameCount()});
    }
    int Count(EventTriggerType type) const {
        int n = 0;
        for (const auto& e : events) n += e.first == type;
        return n;
    }
    int64_t FrameOf(EventTriggerType type) const {
        for (const auto& e : events)
            if (e.first == type) return e.second;
        return -1;
    }
};

class TapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Boot());
        ASSERT_TRUE(game.StepUntilReady());
        // A first start rides the lift with the camera for the tutorial; these taps want it standing.
        TutorialMgr::Instance().FeatureEnd();
        if (auto* cam = CameraViewMgr::Instance().cameraCtrl.get()) cam->RemoveFollow();
        game.StepSeconds(2.0);  // the camera settles
    }

    // An overlay canvas above the game's own.
    GameObject* MakeCanvas(const std::string& name, int order) {
        GameObject* go = engine::Scene::Current().CreateObject(name);
        go->AddComponent<engine::ui::RectTransform>();
        auto* canvas = go->AddComponent<engine::ui::Canvas>();
        canvas->sortingOrder = order;
        go->AddComponent<engine::ui::CanvasScaler>();
        go->AddComponent<engine::ui::GraphicRaycaster>();
        return go;
    }
    // An image of `size` centred `offset` from its parent's centre.
    GameObject* MakeImage(const std::string& name, GameObject* parent, Vec2 offset, Vec2 size) {
        GameObject* go = engine::Scene::Current().CreateObject(name, &parent->transform());
        auto* rect = go->AddComponent<engine::ui::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(offset);
        go->AddComponent<engine::ui::Image>();
        return go;
    }

    TestGame game;
};

TEST_F(TapTest, AButtonUnderACanvasGetsItsClickFromAPressAndAReleaseInConsecutiveFrames) {
    GameObject* canvas = MakeCanvas("TapCanvas", 30000);
    GameObject* panel = MakeImage("Panel", canvas, Vec2(0), Vec2(400, 400));
    GameObject* ok = MakeImage("Ok", panel, Vec2(100, -50), Vec2(120, 60));
    int clicks = 0;
    ok->AddComponent<engine::ui::Button>()->onClick.AddListener([&] { ++clicks; });
    auto* probe = ok->AddComponent<Probe>();
    game.Step(1);  // lays the canvas out

    ASSERT_TRUE(game.TapUI("TapCanvas/Panel/Ok"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe->Count(EventTriggerType::PointerDown), 1);
    EXPECT_EQ(probe->Count(EventTriggerType::PointerClick), 1);
    EXPECT_EQ(probe->FrameOf(EventTriggerType::PointerUp), probe->FrameOf(EventTriggerType::PointerDown) + 1);

    ASSERT_TRUE(game.TapUI("/TapCanvas/Panel/Ok"));  // a leading "/" is the same path
    EXPECT_EQ(clicks, 2);
    game.Step(3);
    EXPECT_EQ(clicks, 2) << "a tap is one click, not one per frame";

    ok->SetActive(false);
    EXPECT_FALSE(game.TapUI("TapCanvas/Panel/Ok"));
    EXPECT_FALSE(game.TapUI("TapCanvas/Panel/Missing"));
    EXPECT_TRUE(game.HasLog("TestGame: no active UI object at TapCanvas/Panel/Missing"));
}

TEST_F(TapTest, ATapOnACoveredObjectIsReceivedByTheTopOne) {
    GameObject* back = MakeCanvas("Back", 30000);
    GameObject* under = MakeImage("Under", back, Vec2(0), Vec2(200, 200));
    int underClicks = 0;
    under->AddComponent<engine::ui::Button>()->onClick.AddListener([&] { ++underClicks; });
    GameObject* front = MakeCanvas("Front", 30001);
    GameObject* cover = MakeImage("Cover", front, Vec2(0), Vec2(300, 300));
    auto* coverProbe = cover->AddComponent<Probe>();
    game.Step(1);

    ASSERT_TRUE(game.TapUI("Back/Under"));
    EXPECT_EQ(underClicks, 0);
    EXPECT_EQ(coverProbe->Count(EventTriggerType::PointerClick), 1);

    front->SetActive(false);
    game.Step(1);
    ASSERT_TRUE(game.TapUI("Back/Under"));
    EXPECT_EQ(underClicks, 1) << "uncovered, it gets the tap";
}

TEST_F(TapTest, AColliderInTheWorldGetsItsHitByWorldPositionAndByScreenPoint) {
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // Nothing of the game's UI in the way: only the world is under the finger.
    const std::vector<engine::ui::Canvas*> canvases = engine::ui::Canvas::All();
    for (engine::ui::Canvas* c : canvases)
        if (c->isRootCanvas()) c->gameObject().SetActive(false);
    const Vec3 at = camera->transform().position() + camera->transform().forward() * 8.0f;
    GameObject* box = engine::Scene::Current().CreateObject("TapBox");
    box->transform().SetPosition(at);
    box->AddComponent<engine::BoxCollider>()->size = Vec3(2.0f);
    auto* probe = box->AddComponent<Probe>();
    game.Step(1);

    ASSERT_TRUE(game.TapWorldAt(at));
    EXPECT_EQ(probe->Count(EventTriggerType::PointerClick), 1);

    game.TapWorld(Vec2(2, 2));  // a corner of the screen: the box is not there
    EXPECT_EQ(probe->Count(EventTriggerType::PointerClick), 1);

    EXPECT_FALSE(game.TapWorldAt(camera->transform().position() - camera->transform().forward() * 8.0f))
        << "behind the camera";
}

}  // namespace
