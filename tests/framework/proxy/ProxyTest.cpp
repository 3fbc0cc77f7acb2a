// The pointer broadcaster and its pass-through form, the tap receiver, the extended button, named points,
// the small scene behaviours and the log and crash hooks.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneMessage.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiFixture.h"
#include "framework/base/ISingleton.h"
#include "framework/proxy/BaseEventTriggerGet.h"
#include "framework/proxy/BasePassEventTriggerSend.h"
#include "framework/proxy/ButtonExtension.h"
#include "framework/proxy/ClickProxy.h"
#include "framework/proxy/CrashCallBack.h"
#include "framework/proxy/DebugTool.h"
#include "framework/proxy/GlobalExceptionHandler.h"
#include "framework/proxy/PointMgr.h"
#include "framework/proxy/RotateProxy.h"
#include "framework/proxy/ShowAniProxy.h"
#include "framework/proxy/TallowUtilUi.h"
#include "framework/proxy/WorldRaycaster.h"
#include "framework/tools/TallowUtil.h"

namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;
using namespace engine::ui;

// Records every pointer event it is given.
class Probe : public engine::Component, public IPointerHandler {
public:
    std::vector<std::string> events;
    // Accepts every type, so the list shows exactly what was delivered and an absent entry means
    // the event was not sent here.
    bool HandlesEvent(EventTriggerType) const override { return true; }
    void OnPointerEvent(EventTriggerType type, PointerEventData&) override {
        events.push_back(EventTriggerTypeName(type));
    }
};

// Adds a captured log and a controllable clock to the UI fixture. Time scale, tweens, singletons
// and log sinks are global, so whatever a test changes in them is undone in TearDown.
class ProxyTest : public engine::ui::testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        engine::FrameTime::Reset();
        sink_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view m) { logs.emplace_back(m); });
    }
    void TearDown() override {
        // Goes first, so messages logged during the rest of the teardown are not recorded. The
        // sink writes into this fixture and must not outlive it.
        engine::Log::RemoveSink(sink_);
        UiFixture::TearDown();
        engine::TweenManager::KillAll();
        SingletonRegistry::ResetAllForTests();
        // The long-press test stops scaled time; left at 0, it would freeze scaled animation in
        // later tests.
        engine::FrameTime::SetTimeScale(1);
        engine::FrameTime::Reset();
    }
    // One frame by hand: the clock moves first, so component updates and tweens both work with the
    // new delta. Tweens run after the components, so one started in an update already advances in
    // the same frame.
    static void Frame(float dt = 1.0f / 60.0f) {
        engine::FrameTime::Advance(dt);
        Scene::Current().RunUpdate();
        engine::TweenManager::Update(engine::FrameTime::Delta(), engine::FrameTime::UnscaledDelta());
    }
    // Press and release at the same point with no move between them, so it cannot turn into a
    // drag.
    static void Tap(Vec2 p) {
        EventSystem::PointerDown(1, p);
        EventSystem::PointerUp(1, p);
    }
    // Counts whole messages that are equal to the text, not messages that contain it.
    int CountLog(const std::string& text) const {
        return static_cast<int>(std::count(logs.begin(), logs.end(), text));
    }

    std::vector<std::string> logs;

private:
    int sink_ = 0;
};

// The main window's full-screen touch area over a world object, with the camera listening.
class PassThroughTest : public ProxyTest {
protected:
    void SetUp() override {
        ProxyTest::SetUp();
        area = Make("TouchArea", nullptr, Vec2(0), Vec2(1), Vec2(0), Vec2(0));
        area->AddComponent<Image>();
        send = std::make_unique<Tallow::BasePassEventTriggerSend>(area->AddComponent<EventTrigger>());
        send->InitMsg();
        // Sender and receiver are never given references to each other; whatever the camera hears
        // has come through the broadcast.
        camera = std::make_unique<Tallow::BaseEventTriggerGet>();
        camera->OnOnCtrlDownCallBack = [this](PointerEventData&) { heard.push_back("down"); };
        camera->OnOnCtrlDragCallBack = [this](PointerEventData&) {
            // Folds consecutive drag events into one entry, so the expected lists do not depend on
            // how many moves a drag has.
            if (heard.empty() || heard.back() != "drag") heard.push_back("drag");
        };
        camera->OnCtrlUpCallBack = [this](PointerEventData&) { heard.push_back("up"); };
        beneath = Scene::Current().CreateObject("Crate");
        probe = beneath->AddComponent<Probe>();
        // Stands in for the 3D world: each point on the screen hits the crate at distance 5.
        // worldHit is read at every raycast, so a test can switch the crate off after SetUp.
        EventSystem::SetWorldRaycaster([this](Vec2, std::vector<RaycastResult>& hits) {
            if (!worldHit) return;
            RaycastResult r;
            r.gameObject = beneath;
            r.distance = 5;
            hits.push_back(r);
        });
        UpdateCanvases();
    }
    void TearDown() override {
        // Both go before the base teardown: send was built on a component of the scene, and the
        // singletons are reset there.
        send.reset();
        camera.reset();
        ProxyTest::TearDown();
    }

    GameObject* area = nullptr;
    GameObject* beneath = nullptr;
    Probe* probe = nullptr;
    bool worldHit = true;
    std::unique_ptr<Tallow::BasePassEventTriggerSend> send;
    std::unique_ptr<Tallow::BaseEventTriggerGet> camera;
    std::vector<std::string> heard;
};

using Events = std::vector<std::string>;

// One tap is heard twice: the camera gets press and release through the broadcast, while the
// object beneath also gets the click.
TEST_F(PassThroughTest, ATapReachesTheCameraAndTheObjectBeneath) {
    Tap(Vec2(300, 300));
    EXPECT_EQ(heard, (Events{"down", "up"}));
    EXPECT_EQ(probe->events, (Events{"PointerDown", "PointerUp", "PointerClick"}));
}

// The pointer travels 80 units across. The object beneath still gets its press and release, so it
// can end a pressed state, but no click. The two moves show up as a single drag entry.
TEST_F(PassThroughTest, ADragSuppressesTheTapBeneath) {
    EventSystem::PointerDown(1, Vec2(300, 300));
    EventSystem::PointerMove(1, Vec2(340, 300));
    EventSystem::PointerMove(1, Vec2(380, 320));
    EventSystem::PointerUp(1, Vec2(380, 320));
    EXPECT_EQ(heard, (Events{"down", "drag", "up"}));
    EXPECT_EQ(probe->events, (Events{"PointerDown", "PointerUp"}));
    // The press marker is cleared by the release, so the next gesture starts afresh.
    EXPECT_FALSE(send->oncePointDown);
}

// The handler is called directly because the event system would deliver a press first. Without
// one, neither the camera nor the object may hear the release.
TEST_F(PassThroughTest, AReleaseWithoutAPressOnTheAreaIsIgnored) {
    PointerEventData e;
    e.position = Vec2(300, 300);
    send->OnPointUp(e);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(probe->events.empty());
}

TEST_F(PassThroughTest, WithNothingBeneathOnlyTheCameraHears) {
    worldHit = false;
    Tap(Vec2(300, 300));
    EXPECT_EQ(heard, (Events{"down", "up"}));
    EXPECT_TRUE(probe->events.empty());
}

TEST_F(PassThroughTest, AClosedAreaBroadcastsNothing) {
    // Detaches the broadcaster while the area itself stays in the scene and can still be touched.
    send->ClearMsg();
    Tap(Vec2(300, 300));
    EXPECT_TRUE(heard.empty());
    send->InitMsg();
    send->InitMsg();  // twice still broadcasts once
    Tap(Vec2(300, 300));
    EXPECT_EQ(heard, (Events{"down", "up"}));
    // A subscriber that goes away is no longer called.
    camera.reset();
    Tap(Vec2(300, 300));
    // Still the two entries from the tap before, so the destroyed receiver added nothing.
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(PassThroughTest, ClickProxyBeneathTheAreaActsOnATapAndNotOnADrag) {
    int clicks = 0;
    beneath->AddComponent<ClickProxy>()->ClickEvent = [&] { ++clicks; };
    // Only ClickProxy was added to the crate, so it must have supplied the EventTrigger through
    // which it hears the pointer.
    ASSERT_NE(beneath->GetComponent<EventTrigger>(), nullptr);
    EventSystem::PointerDown(1, Vec2(300, 300));
    EXPECT_EQ(clicks, 0) << "nothing on the press: it may become a drag";
    EventSystem::PointerUp(1, Vec2(300, 300));
    EXPECT_EQ(clicks, 1);
    // A camera drag that starts on the object.
    EventSystem::PointerDown(1, Vec2(300, 300));
    // A move of 60 counts as a drag and drops the click; the move of 3 and 2 further down stays
    // below the threshold.
    EventSystem::PointerMove(1, Vec2(360, 300));
    EventSystem::PointerUp(1, Vec2(360, 300));
    EXPECT_EQ(clicks, 1);
    // A finger that trembles within the drag threshold still taps.
    EventSystem::PointerDown(1, Vec2(300, 300));
    EventSystem::PointerMove(1, Vec2(303, 302));
    EventSystem::PointerUp(1, Vec2(303, 302));
    EXPECT_EQ(clicks, 2);
}

TEST_F(PassThroughTest, TapsReachWorldCollidersThroughTheMainCamera) {
    // The fixture's raycaster can report nothing but the crate, so the figure can only be hit
    // through the real one connected here.
    Tallow::WorldRaycaster::Connect();
    GameObject* eye = Scene::Current().CreateObject("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>();
    eye->transform().SetPosition(Vec3(0, 0, -10));
    GameObject* figure = Scene::Current().CreateObject("RewardWorker");
    figure->AddComponent<engine::BoxCollider>()->size = Vec3(2, 2, 2);
    int clicks = 0;
    figure->AddComponent<ClickProxy>()->ClickEvent = [&] { ++clicks; };
    Tap(Vec2(375, 667));  // the screen centre looks at the figure
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(heard, (Events{"down", "up"}));
    // Near the corner the ray misses the figure, yet the camera still hears press and release: two
    // entries from each tap make four.
    Tap(Vec2(20, 20));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(heard.size(), 4u);
}

class ButtonExtensionTest : public ProxyTest {
protected:
    void SetUp() override {
        ProxyTest::SetUp();
        GameObject* go = Make("Button", nullptr, Vec2(0), Vec2(0), Vec2(100, 100), Vec2(100), Vec2(0));
        go->AddComponent<Image>();
        button = go->AddComponent<ButtonExtension>();
        button->onClick.AddListener([this] { ++clicks; });
        button->onDoubleClick.AddListener([this] { ++doubles; });
        button->onLongPress.AddListener([this] { ++longs; });
        button->onLongPressReleaseEvent.AddListener([this] { ++releases; });
        UpdateCanvases();
    }
    // The middle of the button, which starts at 100, 100 and is 100 wide and high.
    static constexpr Vec2 kAt{150, 150};
    ButtonExtension* button = nullptr;
    int clicks = 0, doubles = 0, longs = 0, releases = 0;
};

// The tap that completes a double click also counts as a click, so both totals rise on it. The
// completed pair is then used up: a third quick tap opens a new pair and does not form a second
// double click with the tap before it.
TEST_F(ButtonExtensionTest, TwoQuickTapsMakeADoubleClickAndAThirdStartsANewCount) {
    button->doubleClickEnabled = true;
    // wait passes before the tap; the other two are running totals after it, not changes.
    struct Step {
        float wait;
        int clicks, doubles;
    };
    const Step steps[] = {
        {0.0f, 1, 0}, {0.2f, 2, 1},  // a double click
        {0.2f, 3, 1},                // counts as a first click again
        {0.5f, 4, 1},                // too slow: still a first click
        {0.1f, 5, 2},
    };
    for (const Step& s : steps) {
        Frame(s.wait);
        Tap(kAt);
        EXPECT_EQ(clicks, s.clicks);
        EXPECT_EQ(doubles, s.doubles);
    }
    button->singleClickEnabled = false;
    // 0.5 was already too slow for a pair, so after a full second the next tap is surely a first
    // click. With single clicks off, clicks stays at 5 while the pair still raises doubles to 3.
    Frame(1);
    Tap(kAt);
    Frame(0.1f);
    Tap(kAt);
    EXPECT_EQ(clicks, 5);
    EXPECT_EQ(doubles, 3);
}

TEST_F(ButtonExtensionTest, HoldingFiresTheLongPressOnceAndItsReleaseOnce) {
    button->longPressEnabled = true;
    // With a scale of 0 the scaled delta is always 0, so the press can only fire if it is timed
    // with unscaled time.
    engine::FrameTime::SetTimeScale(0);  // real time counts
    EventSystem::PointerDown(1, kAt);
    Frame(0.05f);
    EXPECT_EQ(longs, 0);
    // The hold now totals 0.11 seconds, so the limit lies between 0.05 and that. Holding on for
    // another half second must not fire it again.
    Frame(0.06f);
    EXPECT_EQ(longs, 1);
    Frame(0.5f);
    EXPECT_EQ(longs, 1);
    EventSystem::PointerUp(1, kAt);
    EXPECT_EQ(releases, 1);

    // A quick tap fires neither.
    EventSystem::PointerDown(1, kAt);
    Frame(0.05f);
    EventSystem::PointerUp(1, kAt);
    // Time goes on after the release, to show that the release cancelled the pending press and did
    // not merely come before it.
    Frame(0.2f);
    EXPECT_EQ(longs, 1);
    EXPECT_EQ(releases, 1);

    // Disabling the button during a long press ends it.
    EventSystem::PointerDown(1, kAt);
    Frame(0.2f);
    EXPECT_EQ(longs, 2);
    // No PointerUp arrives here, so disabling has to send the release event and clear the pressed
    // state itself. Otherwise listeners would wait for a release that never comes.
    button->SetEnabled(false);
    EXPECT_EQ(releases, 2);
    EXPECT_FALSE(button->isPressing);
}

// No time passes between the taps, so an active button would report a double click. The sum is 0
// only if both counters are, since neither can go down.
TEST_F(ButtonExtensionTest, ANonInteractableButtonIgnoresTaps) {
    button->doubleClickEnabled = true;
    button->SetInteractable(false);
    Tap(kAt);
    Tap(kAt);
    EXPECT_EQ(clicks + doubles, 0);
}

TEST_F(ProxyTest, PointsAreCollectedOnceAndFoundByName) {
    Scene& scene = Scene::Current();
    GameObject* parent = scene.CreateObject("Point");
    auto add = [&](const std::string& name, engine::Transform* under) {
        GameObject* go = scene.CreateObject(name, under);
        go->AddComponent<Tallow::PointProxy>();
        return go;
    };
    add("FighterCamera", &parent->transform())->transform().SetPosition(Vec3(1, 2, 3));
    GameObject* group = scene.CreateObject("Group", &parent->transform());
    // Sits one level deeper than the other points, so the search has to cover all descendants and
    // not just direct children.
    add("AlloyPoint", &group->transform());
    // Deactivated before the collection, which is why its lookup returns null.
    add("Hidden", &parent->transform())->SetActive(false);

    Tallow::PointMgr points(&parent->transform());
    Tallow::PointProxy* p = points.GetPointProxy("FighterCamera");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Position(), Vec3(1, 2, 3));
    EXPECT_EQ(points.GetPointProxy("FighterCamera"), p);
    EXPECT_NE(points.GetPointProxy("AlloyPoint"), nullptr);
    EXPECT_EQ(points.GetPointProxy("Hidden"), nullptr);
    // Added after the points were collected. The miss does not trigger a new search, so
    // collections() stays at 1, and it is logged once with the name in the text.
    add("Later", &parent->transform());
    EXPECT_EQ(points.GetPointProxy("Later"), nullptr);
    EXPECT_EQ(points.collections(), 1);
    EXPECT_EQ(CountLog("找不到名为:<color=red>Later</color>的路径节点"), 1);
}

TEST_F(ProxyTest, ShowAniPopsOnEveryShowAndRotateProxySpins) {
    GameObject* icon = Scene::Current().CreateObject("Icon");
    // Inactive while the component is added, so the animation begins with the activation below and
    // not with AddComponent.
    icon->SetActive(false);
    icon->AddComponent<ShowAniProxy>();
    icon->SetActive(true);
    // Six frames add up to 0.1 seconds, where the scale peaks at 1.5. The way back takes as long;
    // the seventh frame in the next loop covers rounding in the summed time.
    for (int i = 0; i < 6; ++i) Frame(0.1f / 6);
    EXPECT_NEAR(icon->transform().localScale().x, 1.5f, 1e-3f);
    for (int i = 0; i < 7; ++i) Frame(0.1f / 6);
    EXPECT_NEAR(icon->transform().localScale().x, 1.0f, 1e-4f);
    icon->SetActive(false);
    // Hiding and showing again must replay the pop from the start, so the same 0.1 seconds lead to
    // the same peak.
    icon->SetActive(true);
    for (int i = 0; i < 6; ++i) Frame(0.1f / 6);
    EXPECT_NEAR(icon->transform().localScale().y, 1.5f, 1e-3f);

    GameObject* fan = Scene::Current().CreateObject("Fan");
    fan->AddComponent<Tallow::RotateProxy>()->speed = Vec3(0, 90, 0);
    for (int i = 0; i < 10; ++i) Frame(0.1f);
    // Ten frames of 0.1 seconds at 90 degrees per second make a quarter turn about Y, which swings
    // forward from +Z to +X. A dot product of 1 means the directions coincide.
    EXPECT_NEAR(glm::dot(fan->transform().forward(), Vec3(1, 0, 0)), 1, 1e-3f);
}

TEST_F(ProxyTest, TheLogHookRepeatsEachErrorOnceWithItsTrace) {
    GameObject* a = Scene::Current().CreateObject("Handler");
    a->AddComponent<GlobalExceptionHandler>();
    GameObject* b = Scene::Current().CreateObject("Handler2");
    b->AddComponent<GlobalExceptionHandler>();
    // The first handler stays the instance, and a second one removes itself. Two active handlers
    // would repeat each error twice.
    EXPECT_TRUE(b->IsDestroying());
    EXPECT_EQ(GlobalExceptionHandler::instance()->gameObject().name(), "Handler");
    // Destruction is deferred, so the flush makes sure the duplicate is gone before anything is
    // logged.
    Scene::Current().FlushDestroyed();

    engine::Log::Info("fine");
    engine::Log::Error("boom");
    // The info line is passed over. The error is followed by its two extra lines exactly once, so
    // the hook does not react to its own output.
    EXPECT_EQ(logs, (Events{"fine", "boom", "An exception occurred: boom", "Stack Trace: "}));
    // Destroying the handler must also detach its hook, so the last error stands alone in the log.
    Scene::Current().DestroyImmediate(a);
    EXPECT_EQ(GlobalExceptionHandler::instance(), nullptr);
    engine::Log::Error("after");
    EXPECT_EQ(logs.back(), "after");
}

TEST_F(ProxyTest, CrashEntryPointsLogAndFlush) {
    GameObject* go = Scene::Current().CreateObject("Crash");
    CrashCallBack* crash = go->AddComponent<CrashCallBack>();
    // By name, as the device's crash reporting sends them.
    EXPECT_TRUE(engine::SendSceneMessage("Crash", "CarshInitCallBack"));
    EXPECT_TRUE(engine::SendSceneMessage("Crash", "CarshCallBack"));
    EXPECT_TRUE(engine::SendSceneMessage("Crash", "CarshHandle"));
    EXPECT_FALSE(engine::SendSceneMessage("Crash", "Nope"));
    // Neither direct call logs anything: the list below ends with the dropped scene message, which
    // was sent before them.
    EXPECT_TRUE(crash->CallByName("Init"));
    EXPECT_FALSE(crash->CallByName("Nope"));
    EXPECT_EQ(logs, (Events{"【CrashCallBack :Try InitCarshCallBack", "【CrashCallBack :InitCarshCallBack",
                            "【CrashCallBack :CarshCallBack", "【CrashCallBack :CarshHandle",
                            "Message Nope to \"Crash\" dropped: no component has that method"}));
    DebugTool::Log(DebugToolType::Worker, "search", 3, 1.5f);  // discarded
    // Unchanged from the five lines above, so the debug call left no trace in the log.
    EXPECT_EQ(logs.size(), 5u);
}

TEST_F(ProxyTest, TriggerListenersAndAnimatorLengths) {
    GameObject* go = Scene::Current().CreateObject("Trigger");
    auto* trigger = go->AddComponent<EventTrigger>();
    int n = 0;
    // Only its address matters. A key pairs that address with a number, so one owner can hold
    // several listeners and remove them separately.
    const int owner = 0;
    Tallow::Util::AddListener(
        trigger, EventTriggerType::PointerDown, [&](PointerEventData&) { ++n; }, ListenerKey{&owner, 1});
    Tallow::Util::AddListener(
        trigger, EventTriggerType::PointerDown, [&](PointerEventData&) { n += 10; }, ListenerKey{&owner, 2});
    // Two listeners for the same event type share one trigger entry, so adding a listener must
    // look for an existing entry first.
    EXPECT_EQ(trigger->triggers.size(), 1u);
    PointerEventData e;
    EventSystem::Execute(go, EventTriggerType::PointerDown, e);
    EXPECT_EQ(n, 11);
    Tallow::Util::RemoveListener(trigger, EventTriggerType::PointerDown, ListenerKey{&owner, 2});
    EventSystem::Execute(go, EventTriggerType::PointerDown, e);
    // Only the listener that adds 1 is left after the removal, so 11 becomes 12; the other would
    // have made it 21 or more.
    EXPECT_EQ(n, 12);
    Tallow::Util::AddListener(nullptr, EventTriggerType::PointerDown, {}, ListenerKey{});

    auto* animator = go->AddComponent<engine::Animator>();
    animator->AddClip(engine::AnimationClip{"Open", 0.75f, false, {}});
    animator->AddClip(engine::AnimationClip{"Idle", 2.0f, true, {}});
    EXPECT_FLOAT_EQ(Tallow::Util::GetAnimatorLength(animator, "Open"), 0.75f);
    // An unknown clip and a missing animator both give 0, so a caller cannot tell them from a clip
    // without length.
    EXPECT_EQ(Tallow::Util::GetAnimatorLength(animator, "Close"), 0);
    EXPECT_EQ(Tallow::Util::GetAnimatorLength(nullptr, "Open"), 0);
}

TEST_F(ProxyTest, FitterSizesComeFromTheLayoutAtOnce) {
    using engine::ui::ContentSizeFitter;
    using engine::ui::FitMode;
    using engine::ui::LayoutElement;
    using engine::ui::VerticalLayoutGroup;
    // The starting size of 200 by 10 matches none of the expected results, so returning the
    // current rectangle would fail the test.
    GameObject* list = Make("List", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(200, 10));
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->spacing = 5;
    auto* fitter = list->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = FitMode::PreferredSize;
    fitter->verticalFit = FitMode::MinSize;
    for (float h : {50.0f, 30.0f}) {
        GameObject* row = Make("Row", &list->transform());
        auto* e = row->AddComponent<LayoutElement>();
        e->minHeight = h / 2;
        e->preferredHeight = h;
        e->preferredWidth = 120;
    }
    // No canvas update runs between building the rows and this call, so the sizes must be
    // calculated on request. The width is that of the widest row, 120, since a vertical group does
    // not add widths up.
    const Vec2 size = Tallow::Util::GetContentSizeFitterPreferredSize(R(list), fitter);
    EXPECT_FLOAT_EQ(size.x, 120);
    EXPECT_FLOAT_EQ(size.y, 25 + 15 + 5);  // minimum heights and the spacing
    fitter->verticalFit = FitMode::PreferredSize;
    // Axis 1 is the height: 50 and 30 plus the spacing of 5 make 85. There is no axis 2, and
    // asking for it gives 0.
    EXPECT_FLOAT_EQ(Tallow::Util::HandleSelfFittingAlongAxis(1, R(list), fitter), 85);
    EXPECT_EQ(Tallow::Util::HandleSelfFittingAlongAxis(2, R(list), fitter), 0);
}

}  // namespace
