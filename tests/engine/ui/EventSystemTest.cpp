// Pointer routing: topmost target, canvas groups, sort order, click against drag, triggers, the world
// fall-through, and the controls built on it (button, slider, scroll view).

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/FrameTime.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace engine::ui::testing {
namespace {

// Records every pointer event it is given, as "Type" strings.
class Probe : public Component, public IPointerHandler {
public:
    std::vector<std::string> events;
    // Answering true for each type makes the probed object the receiver of whatever the routing
    // offers it, so an empty record means nothing reached it.
    bool HandlesEvent(EventTriggerType) const override { return true; }
    void OnPointerEvent(EventTriggerType type, PointerEventData&) override {
        events.push_back(EventTriggerTypeName(type));
    }
    // Looks through the whole history since the last clear, so it tells that an event came at
    // least once, not how often or in what order. Tests that care about the exact sequence compare
    // events itself.
    bool Got(const std::string& e) const {
        return std::find(events.begin(), events.end(), e) != events.end();
    }
};

class EventSystemTest : public UiFixture {
protected:
    // Anchors and pivot are all zero, so pos is the lower-left corner measured from the parent's
    // lower-left corner and size is absolute: pos (100, 100) with size (200, 200) covers 100..300
    // on both axes. The Image gives pointer rays something to hit. A new target can be hit only
    // after UpdateCanvases has listed it.
    GameObject* Target(const std::string& name, Vec2 pos, Vec2 size, Transform* parent = nullptr) {
        GameObject* go = Make(name, parent, Vec2(0), Vec2(0), pos, size, Vec2(0));
        go->AddComponent<Image>();
        return go;
    }
    // Press and release share one pointer id and one point, with no move between, so no drag can
    // start and the pair ends as a click when the target accepts it.
    void Tap(Vec2 p) {
        EventSystem::PointerDown(1, p);
        EventSystem::PointerUp(1, p);
    }
};

TEST_F(EventSystemTest, TheTopmostTargetTakesThePressUnlessItLetsRaysThrough) {
    // The squares are 100..300 and 150..350, so (160, 160) lies in both and (110, 110) in this one
    // only. They are siblings, and the one created later is on top.
    GameObject* back = Target("back", Vec2(100, 100), Vec2(200, 200));
    GameObject* front = Target("front", Vec2(150, 150), Vec2(200, 200));
    auto* pb = back->AddComponent<Probe>();
    auto* pf = front->AddComponent<Probe>();
    UpdateCanvases();
    Tap(Vec2(160, 160));
    EXPECT_TRUE(pf->Got("PointerDown") && pf->Got("PointerUp") && pf->Got("PointerClick"));
    // Empty, not merely without a click: a covered sibling must get no event of any type.
    EXPECT_TRUE(pb->events.empty());
    Tap(Vec2(110, 110));  // only the back one is there
    EXPECT_TRUE(pb->Got("PointerClick"));

    // Both probes already hold a click from the taps above, and Got would find it again unless the
    // records are cleared.
    pb->events.clear();
    pf->events.clear();
    // No canvas update follows, so the flag has to be honoured when the ray is cast, not only when
    // the canvas is rebuilt.
    front->GetComponent<Image>()->raycastTarget = false;
    Tap(Vec2(160, 160));
    EXPECT_TRUE(pb->Got("PointerClick"));
    EXPECT_FALSE(pf->Got("PointerClick"));

    // A canvas group that stops raycasts hides its whole branch from the pointer.
    pb->events.clear();
    front->GetComponent<Image>()->raycastTarget = true;
    // The group is stretched over the whole canvas with no offsets, so front keeps its 150..350
    // square under the new parent and the tap at 160 still falls inside it. Only the group's flag
    // can then explain a miss.
    GameObject* group = Make("group", nullptr, Vec2(0), Vec2(1), Vec2(0), Vec2(0));
    front->transform().SetParent(&group->transform(), false);
    R(front)->Apply();
    group->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    UpdateCanvases();
    Tap(Vec2(160, 160));
    EXPECT_TRUE(pb->Got("PointerClick"));
    EXPECT_FALSE(pf->Got("PointerDown"));
    // The tap did land on back, so this is false because the pointer has been lifted, not because
    // nothing was there.
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
}

TEST_F(EventSystemTest, ObjectsDestroyedSinceTheLastUpdateAreNeverHit) {
    GameObject* back = Target("back", Vec2(0), Vec2(100, 100));
    // Same rectangle as back and created later, so it would take both taps below if it still
    // counted.
    GameObject* front = Target("front", Vec2(0), Vec2(100, 100));
    auto* pb = back->AddComponent<Probe>();
    UpdateCanvases();
    // Destroy only marks the object; it is freed by FlushDestroyed below. The two taps cover these
    // two states, both against the graphics listed by the single UpdateCanvases above.
    Scene::Current().Destroy(front);
    Tap(Vec2(50, 50));  // destroyed this frame: already out of reach
    EXPECT_TRUE(pb->Got("PointerClick"));
    Scene::Current().FlushDestroyed();
    pb->events.clear();
    Tap(Vec2(50, 50));  // freed, the canvas not yet rebuilt
    EXPECT_TRUE(pb->Got("PointerClick"));
}

TEST_F(EventSystemTest, HigherSortOrderCanvasesAreOnTopWhateverTheirCreationOrder) {
    Canvas* top = MakeCanvas("Top", 10);
    // Goes on the fixture's own canvas, whose sort order is 0, as the draw lists at the end
    // confirm.
    GameObject* low = Target("low", Vec2(0), Vec2(300, 300));
    GameObject* high = Target("high", Vec2(0), Vec2(300, 300), &top->transform());
    auto* pl = low->AddComponent<Probe>();
    auto* ph = high->AddComponent<Probe>();
    UpdateCanvases();
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(Vec2(50, 50), hits);
    ASSERT_EQ(hits.size(), 2u);
    // Hits run from front to back, so the first one is what a tap goes to. The draw lists below
    // run the other way, lowest sort order first, so that later lists paint over earlier ones.
    EXPECT_EQ(hits[0].gameObject, high);
    EXPECT_EQ(hits[1].gameObject, low);
    Tap(Vec2(50, 50));
    EXPECT_TRUE(ph->Got("PointerClick"));
    EXPECT_TRUE(pl->events.empty());
    // Equal sort orders: the canvas later in the hierarchy is on top, for hits as for drawing.
    top->sortingOrder = 0;
    UpdateCanvases();
    EventSystem::RaycastAll(Vec2(50, 50), hits);
    // Still two although the vector was reused: RaycastAll replaces the contents and does not
    // append.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, high);
    top->sortingOrder = 10;
    UpdateCanvases();
    // The draw lists come in the same order.
    std::vector<CanvasDraw> lists;
    CollectDrawLists(lists);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].sortOrder, 0);
    EXPECT_EQ(lists[1].sortOrder, 10);
}

TEST_F(EventSystemTest, SmallMovesStillClickButDraggingAScrollViewCancelsTheButton) {
    GameObject* view = Target("view", Vec2(100, 100), Vec2(300, 300));
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // Without inertia a released drag leaves no speed behind, so the offsets checked after a
    // release come from the finger alone.
    scroll->inertia = false;
    view->AddComponent<RectMask2D>();
    // Hung from the view's top edge at y 400 and 900 high in a view of 300, which leaves 600 units
    // of travel. Scrolling down raises its anchored y from 0 to 600.
    GameObject* content =
        Make("content", &view->transform(), Vec2(0, 1), Vec2(1, 1), Vec2(0), Vec2(0, 900), Vec2(0, 1));
    scroll->SetContent(R(content));
    GameObject* item = Target("item", Vec2(50, 0), Vec2(100, 100), &content->transform());
    // Target anchors to the lower left; moving anchors and pivot to the upper left measures the
    // item from the content's top. An offset of -50 then puts its upper edge at 400 - 50 = 350.
    R(item)->SetAnchors(Vec2(0, 1), Vec2(0, 1));
    R(item)->SetPivot(Vec2(0, 1));
    R(item)->SetAnchoredPosition(Vec2(50, -50));
    auto* button = item->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    UpdateCanvases();
    Vec2 p(200, 300);  // inside the item: x 150..250, y 250..350

    EventSystem::PointerDown(1, p);
    EXPECT_TRUE(button->isPointerDown());
    EventSystem::PointerMove(1, p + Vec2(0, 5));  // under the threshold
    EventSystem::PointerUp(1, p + Vec2(0, 5));
    EXPECT_EQ(clicks, 1);
    // A move under the threshold must leave the content still as well as keep the click.
    EXPECT_NEAR(R(content)->anchoredPosition().y, 0, 0.01f);

    EventSystem::PointerDown(1, p);
    // This move crosses the threshold, and the content is measured from here: going on from +30 to
    // +40 scrolls it by 10, not 40. The sideways 4 is dropped because horizontal is off.
    EventSystem::PointerMove(1, p + Vec2(0, 30));
    EXPECT_TRUE(scroll->dragging());
    EXPECT_FALSE(button->isPointerDown());  // the drag took the pointer away
    EventSystem::PointerMove(1, p + Vec2(4, 40));
    EventSystem::PointerUp(1, p + Vec2(4, 40));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(scroll->dragging());
    // Vertical only, following the finger from where the drag began (no jump at the threshold).
    EXPECT_NEAR(R(content)->anchoredPosition().y, 10, 0.01f);
    EXPECT_NEAR(R(content)->anchoredPosition().x, 0, 0.01f);
    // The normalized position is 1 at the top and 0 at the bottom. The 600 is the content's 900
    // less the view's 300, so 10 units down gives about 0.983.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 10.0f / 600, 1e-3f);

    // Pulled past the top edge, an elastic view stretches less than the finger and springs back.
    EventSystem::PointerDown(1, p);
    // Only starts the drag; the 100 units of the next move are what pull the content past its top
    // edge.
    EventSystem::PointerMove(1, p + Vec2(0, -20));
    EventSystem::PointerMove(1, p + Vec2(0, -120));
    float pulled = R(content)->anchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -100);
    EventSystem::PointerUp(1, p + Vec2(0, -120));
    // The spring is driven by the scene's updates, not by pointer events, so frames have to run
    // after the release. 120 steps of 1/60 give it two seconds to settle.
    for (int i = 0; i < 120; ++i) {
        FrameTime::Advance(1.0f / 60);
        Scene::Current().RunUpdate();
        Scene::Current().RunLateUpdate();
    }
    EXPECT_NEAR(R(content)->anchoredPosition().y, 0, 0.5f);

    // Clamped views never leave their content's edges; the wheel scrolls them too.
    scroll->movementType = MovementType::Clamped;
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(R(content)->anchoredPosition().y, 600, 0.01f);
    EventSystem::Scroll(p, Vec2(0, -50));  // wheel towards the player: further down, but it is the end
    EXPECT_NEAR(R(content)->anchoredPosition().y, 600, 0.01f);
    // Wheel units move the content one for one, and a positive delta goes back towards the top:
    // 600 - 50 = 550.
    EventSystem::Scroll(p, Vec2(0, 50));
    EXPECT_NEAR(R(content)->anchoredPosition().y, 550, 0.01f);
}

TEST_F(EventSystemTest, ButtonsClickOnlyWhenInteractableAndTheReleaseIsOverThem) {
    GameObject* b = Target("b", Vec2(0), Vec2(100, 100));
    auto* button = b->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    UpdateCanvases();
    Tap(Vec2(50, 50));
    EXPECT_EQ(clicks, 1);
    EventSystem::PointerDown(1, Vec2(50, 50));
    // Nothing lies at this point, and the press still belonged to the button. A click needs press
    // and release over the same target.
    EventSystem::PointerUp(1, Vec2(500, 500));  // released elsewhere
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    Tap(Vec2(50, 50));
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    // The group sits on the button's own object, and it counts there just as on an ancestor. The
    // button's own flag is true again by now, so the Disabled state below comes from the group
    // alone.
    b->AddComponent<CanvasGroup>()->interactable = false;
    Tap(Vec2(50, 50));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->currentState(), SelectionState::Disabled);
}

TEST_F(EventSystemTest, EventTriggerListenersShareTheFirstEntryAndRemoveByKey) {
    GameObject* t = Target("t", Vec2(0), Vec2(100, 100));
    auto* trigger = t->AddComponent<EventTrigger>();
    std::vector<std::string> log;
    // Only its address matters: together with a number it makes a key, so one owner can hold
    // several listeners and remove them one by one.
    int owner = 0;
    trigger->AddListener(
        EventTriggerType::PointerDown, [&](PointerEventData&) { log.push_back("down1"); },
        ListenerKey{&owner, 1});
    trigger->AddListener(
        EventTriggerType::PointerDown, [&](PointerEventData&) { log.push_back("down2"); },
        ListenerKey{&owner, 2});
    trigger->AddListener(EventTriggerType::Drag, [&](PointerEventData& e) {
        // The delta is the step since the previous pointer event, not the distance from the press:
        // 10 to 30 gives 20, then 30 to 35 gives 5. The move that starts the drag already delivers
        // a Drag event.
        log.push_back("drag " + std::to_string(static_cast<int>(e.delta.x)));
    });
    trigger->AddListener(EventTriggerType::PointerUp, [&](PointerEventData&) { log.push_back("up"); });
    // Four listeners but three entries, because both PointerDown listeners went into one.
    EXPECT_EQ(trigger->triggers.size(), 3u);
    UpdateCanvases();
    EventSystem::PointerDown(1, Vec2(10, 10));
    EventSystem::PointerMove(1, Vec2(30, 10));
    EventSystem::PointerMove(1, Vec2(35, 10));
    EventSystem::PointerUp(1, Vec2(35, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"down1", "down2", "drag 20", "drag 5", "up"}));
    log.clear();
    // Removes only the listener with this number; the other one in the same entry has to survive.
    trigger->RemoveListener(EventTriggerType::PointerDown, ListenerKey{&owner, 1});
    Tap(Vec2(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"down2", "up"}));
}

TEST_F(EventSystemTest, TouchesFedByPhaseAndTheFrameStageKeepHitsCurrent) {
    // A type local to the test, to show that FeedTouches takes any touch type with these three
    // fields and does not depend on the one Input supplies.
    struct FakeTouch {
        int fingerId;
        Vec2 position;
        int phase;
    };
    GameObject* b = Target("b", Vec2(0), Vec2(100, 100));
    auto* button = b->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Stages are shared by the whole process, so they are cleared before and after; a leftover
    // stage would otherwise run in this test's frame or in a later test's.
    Runtime::ClearStages();
    InstallUiStage();
    Runtime::Frame(1.0f / 60);  // the stage lays the canvas out
    FeedTouches(std::vector<FakeTouch>{{3, Vec2(50, 50), 0}});
    // Two entries for one finger in a single call have to be handled in order, or the release
    // would be lost. The shift of 2 units is too small to cost the click.
    FeedTouches(std::vector<FakeTouch>{{3, Vec2(52, 50), 2}, {3, Vec2(52, 50), 3}});
    EXPECT_EQ(clicks, 1);
    Runtime::ClearStages();
}

TEST_F(EventSystemTest, AFlickWithinOneFrameIsPressedWhereItBegan) {
    // A window's content, and the full-screen catcher behind it that closes the window when tapped.
    GameObject* catcher = Target("catcher", Vec2(0), Vec2(750, 1334));
    auto* close = catcher->AddComponent<Button>();
    int closes = 0;
    close->onClick.AddListener([&] { ++closes; });
    // Created after the catcher, so it is on top of it in x 200..500, y 400..700. The flick starts
    // inside this area and ends outside it.
    GameObject* content = Target("content", Vec2(200, 400), Vec2(300, 300));
    auto* pc = content->AddComponent<Probe>();
    UpdateCanvases();
    // Feeds the touches gathered since the last BeginFrame, then opens the next frame. The order
    // matters: starting the new frame first would come between the gesture and its delivery.
    auto frame = [] {
        FeedTouches(Input::pointerTouches());
        Input::BeginFrame();
    };

    // Input keeps its state in statics, so touches left by another test are dropped here, and this
    // test's own at the end.
    Input::Reset();
    Input::BeginFrame();
    Input::TouchDown(1, Vec2(350, 550));  // on the content
    Input::TouchMove(1, Vec2(500, 800));
    Input::TouchUp(1, Vec2(700, 1200));  // ends over the catcher
    frame();
    // The second frame lets a release that is handed on one frame after its press arrive before
    // the results are read.
    frame();
    EXPECT_TRUE(pc->Got("PointerDown"));
    // The press went to the content, so the release over the catcher must not count as a tap on
    // it, though that is the finger's last position.
    EXPECT_EQ(closes, 0);
    // The pointer's record goes with the release; one left behind would keep finger 1 pressed for
    // the next gesture.
    EXPECT_EQ(EventSystem::GetPointer(1), nullptr);

    // A real tap on the catcher still closes.
    Input::TouchDown(1, Vec2(700, 1200));
    Input::TouchUp(1, Vec2(700, 1200));
    frame();
    frame();
    EXPECT_EQ(closes, 1);
    Input::Reset();
}

TEST_F(EventSystemTest, WorldObjectsGetThePointerWhereNoUiIsHit) {
    GameObject* ui = Target("ui", Vec2(0), Vec2(100, 100));
    auto* pu = ui->AddComponent<Probe>();
    // Has no rectangle and no Image, so canvases cannot hit it. It is reached only through the
    // raycaster set below.
    GameObject* world = Scene::Current().CreateObject("crate");
    auto* pw = world->AddComponent<Probe>();
    // Ignores the position and reports the crate everywhere, also under the UI, so the first tap
    // proves that UI wins and not merely that the crate was missed.
    EventSystem::SetWorldRaycaster([&](Vec2 screen, std::vector<RaycastResult>& hits) {
        RaycastResult r;
        r.gameObject = world;
        r.distance = 5;
        hits.push_back(r);
        (void)screen;
    });
    UpdateCanvases();
    Tap(Vec2(50, 50));
    EXPECT_TRUE(pu->Got("PointerClick"));
    EXPECT_TRUE(pw->events.empty());
    Tap(Vec2(400, 400));
    EXPECT_TRUE(pw->Got("PointerDown") && pw->Got("PointerClick"));
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(Vec2(50, 50), hits);
    ASSERT_EQ(hits.size(), 2u);  // what lies beneath the UI, for passing taps on
    EXPECT_EQ(hits[0].gameObject, ui);
    EXPECT_EQ(hits[1].gameObject, world);
    // The callback sets no module, and the result is passed on that way, so code that reads module
    // from a hit has to expect null.
    EXPECT_EQ(hits[1].module, nullptr);
}

TEST_F(EventSystemTest, EnterAndExitFollowTheMouse) {
    GameObject* parent = Target("parent", Vec2(0), Vec2(200, 200));
    GameObject* child = Target("child", Vec2(0), Vec2(50, 50), &parent->transform());
    auto* pp = parent->AddComponent<Probe>();
    auto* pc = child->AddComponent<Probe>();
    UpdateCanvases();
    // Pointer 0 moves without a press, as a mouse does when it hovers.
    EventSystem::PointerMove(0, Vec2(10, 10));
    // Only the child is directly under the point, but entering it enters its ancestors too.
    // Comparing the whole vector also rules out a second PointerEnter.
    EXPECT_EQ(pp->events, std::vector<std::string>{"PointerEnter"});
    EXPECT_EQ(pc->events, std::vector<std::string>{"PointerEnter"});
    EventSystem::PointerMove(0, Vec2(150, 150));  // still inside the parent
    // Leaving the child for its parent must not send the parent an exit and a new enter.
    EXPECT_EQ(pp->events.size(), 1u);
    EXPECT_EQ(pc->events.back(), "PointerExit");
    EventSystem::PointerMove(0, Vec2(600, 600));
    EXPECT_EQ(pp->events.back(), "PointerExit");
}

TEST_F(EventSystemTest, SliderFollowsThePointerAndMovesItsFillAndHandle) {
    // Spans x 100..500, so a press at x 400 is (400 - 100) / 400 = 0.75 of the way along.
    GameObject* s = Target("slider", Vec2(100, 100), Vec2(400, 40));
    auto* slider = s->AddComponent<Slider>();
    GameObject* fill = Make("fill", &s->transform(), Vec2(0), Vec2(1, 1), Vec2(0), Vec2(0));
    GameObject* handle = Make("handle", &s->transform(), Vec2(0), Vec2(0, 1), Vec2(0), Vec2(20, 0));
    slider->SetFillRect(R(fill));
    slider->SetHandleRect(R(handle));
    float notified = -1;
    slider->onValueChanged.AddListener([&](float v) { notified = v; });
    UpdateCanvases();
    EventSystem::PointerDown(1, Vec2(400, 120));
    EXPECT_NEAR(slider->value(), 0.75f, 1e-3f);
    EXPECT_NEAR(notified, 0.75f, 1e-3f);
    // 0.75 of the 400 wide slider. The fill is resized by the value change itself, with no canvas
    // update between.
    EXPECT_NEAR(ScreenRect(fill).width, 300, 0.1f);
    EventSystem::PointerMove(1, Vec2(1000, 120));  // beyond the end
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    // At full value the handle's centre sits on the slider's right end, 100 + 400, so half of the
    // handle reaches past it.
    EXPECT_NEAR(ScreenRect(handle).center().x, 500, 0.1f);
    EventSystem::PointerUp(1, Vec2(1000, 120));
    // Both are plain fields, and the next SetValue applies them: 3.6 is rounded to 4, which the
    // new maximum of 10 allows.
    slider->wholeNumbers = true;
    slider->maxValue = 10;
    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider->value(), 4.0f);
    // NaN fails every comparison, so a simple clamp would let it through; it has to end as 0
    // instead.
    slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(EventSystemTest, WorldSpaceCanvasesAreHitAlongTheCameraRay) {
    GameObject* camObj = Scene::Current().CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->AddComponent<Camera>();
    // The canvas stays at the origin, so 10 units back gives the hit distance checked below.
    camObj->transform().SetPosition(Vec3(0, 0, -10));
    GameObject* hud = Scene::Current().CreateObject("HUD");
    hud->AddComponent<RectTransform>()->SetSizeDelta(Vec2(200, 100));
    hud->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    // This canvas is put together by hand and not with MakeCanvas, so it needs its own raycaster
    // to be hit.
    hud->AddComponent<GraphicRaycaster>();
    // Turns the 200 x 100 layout units into a 2 x 1 unit rectangle in the world.
    hud->transform().SetLocalScale(Vec3(0.01f));
    // Stretched over the whole canvas, so a ray through the canvas centre meets the badge too.
    GameObject* badge = Make("badge", &hud->transform(), Vec2(0), Vec2(1), Vec2(0), Vec2(0));
    badge->AddComponent<Image>();
    auto* probe = badge->AddComponent<Probe>();
    UpdateCanvases();
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(Vec2(375, 667), hits);  // the screen centre looks at the canvas centre
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject, badge);
    EXPECT_NEAR(hits[0].distance, 10, 1e-3f);
    EXPECT_TRUE(hits[0].worldSpace);
    EventSystem::RaycastAll(Vec2(10, 10), hits);  // a 2 x 1 unit canvas at 10 units fills little of the view
    EXPECT_TRUE(hits.empty());
    // Local points on world-space rects come along the camera's ray too (what sliders and drags use).
    Vec2 local;
    ASSERT_TRUE(R(badge)->ScreenPointToLocal(Vec2(375, 667), local));
    EXPECT_NEAR(local.x, 0, 1e-2f);
    EXPECT_NEAR(local.y, 0, 1e-2f);
    // Overlay UI covering the same point wins over the world-space canvas.
    GameObject* cover = Target("cover", Vec2(300, 600), Vec2(200, 200));
    UpdateCanvases();
    // The cover spans x 300..500, y 600..800 and so includes this point. RaycastAll only asks and
    // sends no events, so the probe's record is still empty before this tap.
    Tap(Vec2(375, 667));
    EXPECT_TRUE(probe->events.empty());
    (void)cover;
}

}  // namespace
}  // namespace engine::ui::testing
