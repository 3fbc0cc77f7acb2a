#include "app/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <utility>

#include "ads/layer/SimulatedVideo.h"

#include "engine/assets/Asset.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Projection.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "windows/FingerFollow.h"

using engine::GameObject;
using engine::Log;

namespace {
constexpr int kFinger = 7;  // apart from the mouse (0) and the test harness's finger (1)
constexpr const char* kMain = "/UIRoot/NormalPanel/Win_MainWindow";
// Game seconds before a list with nothing to order is looked at again: the station list offers the next
// part as soon as one is done, the facility list changes far more rarely and takes longer to read.
constexpr double kListRest[2] = {10.0, 30.0};
// Game seconds before a full queue is tried again: a finished part shows on the progress bar at once, a
// finished facility does not.
constexpr double kQueueFullRest[2] = {10.0, 5.0};
constexpr int kMaxScrolls = 8;  // drags through one list before it counts as read
constexpr const char* kPortalIcon = "MPortal";
constexpr const char* kAds = "Win_AdsWindow";
// The ads window's panels and the reward each one offers.
constexpr std::pair<const char*, const char*> kAdsPanels[] = {
    {"BG/Resource", "Resources"}, {"BG/Workers", "ExtraWorker"}, {"BG/Manager", "Manager"},
    {"BG/Vehicle", "FlyBag"},     {"BG/Boost", "CompleteBuild"}, {"BG/Waiting  List", "Schedule"},
    {"BG/Offline", "Offline"},
};
// The main window's offer buttons, the boosts that speed the workers first.
constexpr const char* kOffers[] = {"Root/ADRewardTime/Manager", "Root/ADRewardTime/Extra Worker",
                                   "Root/ADRewardTime/Carry", "Root/ADRewardTime/Resource Package"};
// Game seconds between two offer taps: an offer that opened nothing is not tapped at every look.
constexpr double kOfferRest = 2.0;
// A build still gathering its materials after this many game seconds is completed with a video, unless
// most of its materials are in already.
constexpr double kLongBuild = 90.0;
constexpr float kCompleteBelow = 0.75f;
constexpr int kMaxDrags = 12;      // drags of the station to bring one overlay into sight
constexpr float kDragStep = 3.0f;  // scene units the view is moved by one drag at most
// The main window's touch area: it moves the camera and passes taps on to what lies below it.
constexpr const char* kTouchArea = "imgCtrl";
// A video that came back without its reward is asked for this often before the bot gives up on it.
constexpr int kWatchTries = 3;

std::unique_ptr<AutoPlayer> g_player;
std::vector<int> g_stages;
// The list window the last Build tap was made in, and its button: if the row still takes taps a moment
// later, or the window went away by itself, the queue has no room.
engine::Ref<engine::ui::Button> g_lastBuild;
std::string g_lastBuildWindow;

double Now() { return engine::FrameTime::UnscaledTime(); }

GameObject* Find(const std::string& path) {
    GameObject* go = engine::Scene::Current().Find(path);
    return go && go->activeInHierarchy() ? go : nullptr;
}

GameObject* Child(GameObject* parent, const char* path) {
    engine::Transform* t = parent ? parent->transform().Find(path) : nullptr;
    return t && t->gameObject().activeInHierarchy() ? &t->gameObject() : nullptr;
}

bool Tappable(GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    auto* b = go->GetComponent<engine::ui::Button>();
    return b && b->IsInteractable();
}

// Overlay canvases: world units are screen pixels.
bool ScreenPoint(GameObject* go, engine::Vec2& out) {
    auto* rect = go ? engine::ui::RectTransform::Of(*go) : nullptr;
    if (!rect) return false;
    engine::Vec3 c[4];
    rect->GetWorldCorners(c);
    out = engine::Vec2((c[0] + c[2]) * 0.5f);
    return out.x >= 0 && out.y >= 0 && out.x <= engine::Screen::width() && out.y <= engine::Screen::height();
}

bool IsInside(GameObject* go, GameObject* ancestor) {
    for (engine::Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == ancestor) return true;
    return false;
}

// The object a finger at `at` would press first: what the screen shows on top there.
GameObject* TopHit(engine::Vec2 at) {
    std::vector<engine::ui::RaycastResult> hits;
    engine::ui::EventSystem::RaycastAll(at, hits);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

// A finger at `at` reaches `target`: it is on top, or under the main window's touch area, which passes
// the press on.
bool Reaches(engine::Vec2 at, GameObject* target) {
    std::vector<engine::ui::RaycastResult> hits;
    engine::ui::EventSystem::RaycastAll(at, hits);
    for (const auto& hit : hits) {
        if (!hit.gameObject) continue;
        if (IsInside(hit.gameObject, target)) return true;
        if (hit.gameObject->name() != kTouchArea) return false;
    }
    return false;
}

template <class F>
void Walk(GameObject* go, const F& f) {
    if (!go || !go->activeInHierarchy()) return;
    f(go);
    for (engine::Transform* c : go->transform().children()) Walk(&c->gameObject(), f);
}

std::string TextOf(GameObject* go) {
    std::string s;
    Walk(go, [&](GameObject* g) {
        if (auto* t = g->GetComponent<engine::ui::Text>(); t && !t->text().empty()) {
            if (!s.empty()) s += " | ";
            s += t->text();
        }
    });
    return s;
}

// The stand-in video covers the whole screen while it plays.
bool VideoPlaying() {
    GameObject* go = engine::Scene::Current().Find(std::string("/") + SimulatedVideo::kObjectName);
    return go && go->activeInHierarchy() && !go->IsDestroying();
}

// The "Complete Now" buttons of the build overlays over the world: panels named after their asset, at the
// scene's top or in the pool that hands them out.
std::vector<GameObject*> CompleteNowButtons() {
    std::vector<GameObject*> out;
    auto look = [&](GameObject* go) {
        if (!go->IsDestroying() && go->name().rfind("BuildUI", 0) == 0)
            if (GameObject* b = Child(go, "content/Boost")) out.push_back(b);
    };
    for (GameObject* root : engine::Scene::Current().roots()) {
        look(root);
        if (root->activeInHierarchy())
            for (engine::Transform* c : root->transform().children()) look(&c->gameObject());
    }
    return out;
}

// Where the main camera shows a world-space object's middle.
bool WorldScreenPoint(GameObject* go, engine::Vec2& out) {
    auto* rect = go ? engine::ui::RectTransform::Of(*go) : nullptr;
    engine::Camera* camera = engine::Camera::main();
    if (!rect || !camera) return false;
    engine::Vec3 c[4];
    rect->GetWorldCorners(c);
    const engine::Vec2 size(engine::Screen::width(), engine::Screen::height());
    const engine::Vec3 p = engine::WorldToScreenPoint(*camera, (c[0] + c[2]) * 0.5f, size);
    out = engine::Vec2(p);
    return p.z > 0 && out.x >= 0 && out.y >= 0 && out.x <= size.x && out.y <= size.y;
}

// How far the overlay's material bar is filled.
float MaterialShare(GameObject* boost) {
    engine::Transform* content = boost->transform().parent();
    GameObject* fill = content ? Child(&content->gameObject(), "layout/bg/fill") : nullptr;
    auto* img = fill ? fill->GetComponent<engine::ui::Image>() : nullptr;
    return img ? img->fillAmount() : 0.0f;
}

// The panel's open windows, the one on top first: a later sibling is drawn over the earlier ones and
// takes the taps, so a window that opened over another is the one to answer.
std::vector<GameObject*> OpenWindows(const char* panel) {
    std::vector<GameObject*> out;
    GameObject* p = Find(std::string("/UIRoot/") + panel);
    if (!p) return out;
    const auto& children = p->transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject* w = &(*it)->gameObject();
        if (w->activeInHierarchy() && w->name().rfind("Win_", 0) == 0) out.push_back(w);
    }
    return out;
}
}  // namespace

namespace {

// The platform layer's pieces on its overlay canvas, newest last.
std::vector<GameObject*> PlatformPieces() {
    std::vector<GameObject*> out;
    GameObject* canvas = engine::Scene::Current().Find("/PlatformManager/Canvas");
    if (!canvas || !canvas->activeInHierarchy()) return out;
    for (engine::Transform* c : canvas->transform().children())
        if (c->gameObject().activeInHierarchy() && !c->gameObject().IsDestroying())
            out.push_back(&c->gameObject());
    return out;
}

}  // namespace

void AutoPlayer::Install(bool ownInputFrame) {
    Uninstall();
    g_player.reset(new AutoPlayer(ownInputFrame));
    AutoPlayer* p = g_player.get();
    p->lastUseful_ = Now();
    p->nextLook_ = Now();
    g_stages.push_back(engine::Runtime::AddStage(engine::FrameStage::PollEvents, [p] { p->FeedFinger(); }));
    // After the frame: the layout the player sees is up to date.
    g_stages.push_back(engine::Runtime::AddStage(engine::FrameStage::AfterFrame, [p] { p->Look(); }));
    Log::Info("Autoplay: the bot plays");
}

AutoPlayer* AutoPlayer::Current() { return g_player.get(); }

void AutoPlayer::Uninstall() {
    for (int id : g_stages) engine::Runtime::RemoveStage(id);
    g_stages.clear();
    g_player.reset();
    g_lastBuild = nullptr;
    g_lastBuildWindow.clear();
}

void AutoPlayer::FeedFinger() {
    if (finger_.empty()) return;
    const Step step = finger_.front();
    finger_.erase(finger_.begin());
    if (ownInputFrame_) {
        engine::Input::BeginFrame();
        engine::Input::SetScreenSize(engine::Screen::width(), engine::Screen::height());
    }
    if (step.kind == Step::Down) engine::Input::TouchDown(kFinger, step.at);
    if (step.kind == Step::Move) engine::Input::TouchMove(kFinger, step.at);
    if (step.kind == Step::Up) engine::Input::TouchUp(kFinger, step.at);
    // Only this finger: in a window the event pump hands over the real pointers itself.
    for (const auto& t : engine::Input::pointerTouches())
        if (t.fingerId == kFinger)
            engine::ui::EventSystem::FeedTouch(t.fingerId, t.position, static_cast<int>(t.phase));
}

bool AutoPlayer::TapAt(engine::Vec2 at, GameObject* expect, const char* why, bool useful) {
    GameObject* top = TopHit(at);
    if (!top || (expect && !IsInside(top, expect))) return false;
    finger_ = {{Step::Down, at}, {Step::Up, at}, {Step::Settle, at}};
    ++taps_;
    Log::Debug(std::string("Autoplay: tap ") + why + " (" + top->name() + ")");
    if (useful) {
        const double now = Now();
        longestIdle_ = std::max(longestIdle_, now - lastUseful_);
        lastUseful_ = now;
    }
    return true;
}

bool AutoPlayer::Tap(GameObject* target, const char* why, bool useful) {
    engine::Vec2 at;
    if (!Tappable(target) || !ScreenPoint(target, at)) return false;
    return TapAt(at, target, why, useful);
}

void AutoPlayer::Look() {
    // A video plays over everything: a player who wants the reward sits it out and taps nothing.
    const bool video = VideoPlaying();
    if (video || !PlatformPieces().empty()) platformSeen_ = Now();
    if (video != videoOnScreen_) {
        videoOnScreen_ = video;
        if (video) Log::Info("Autoplay: a video plays; waiting for its end");
        if (!video) ++videosWaitedOut_;
    }
    if (stuck_) return;
    const double now = Now();
    // Taps that lead nowhere (offers, lists read and closed, videos) keep a bot busy in a world that no
    // longer moves: no order and no finished part for this long is a stuck game too.
    if (now - std::max(lastUseful_, progressSince_) > kStuckSeconds) {
        stuck_ = true;
        LogScreen("the world made no progress and nothing was ordered for " +
                  std::to_string(static_cast<int>(now - std::max(lastUseful_, progressSince_))) +
                  " game seconds");
        return;
    }
    if (!finger_.empty() || video) return;
    // The reward box wants quick taps, faster than the bot looks at the rest of the screen.
    if (TapRewardBox()) return;
    if (now < nextLook_) return;
    nextLook_ = now + kLookEvery;
    if (TryPlatform()) return;
    // An advertisement strategy shows its steps one after another: a tap aimed between two of them would
    // land on the next one, so the bot lets the screen settle first, as a player would.
    if (now - platformSeen_ < kAdSettleSeconds) return;

    // The video we asked for played to the end when its ads window went away by itself.
    if (!watching_.empty()) {
        bool shown = false;
        for (GameObject* w : OpenWindows("ModalPanel"))
            if (w->name() == kAds)
                for (const auto& [path, type] : kAdsPanels)
                    if (watching_ == type && Child(w, path)) shown = true;
        if (!shown) VideoDone();
    }

    // A finished part moves the world's progress: the parts' queue has room again.
    if (GameObject* txt = Find(std::string(kMain) + "/Root/World Progress/Text")) {
        std::string progress = TextOf(txt);
        if (progress != progressText_) {
            progressText_ = progress;
            progressSince_ = now;
            queueFullUntil_[0] = -1;
            listRestUntil_[0] = 0;
            listTurn_ = 0;  // the station list first
        }
    }

    // The tutorial's finger comes first: tap what it points at.
    bool tapped = false;
    Walk(Find("/UIRoot"), [&](GameObject* go) {
        if (tapped || !go->GetComponent<FingerFollow>()) return;
        engine::Vec2 at(go->transform().position());
        for (engine::Transform* t = TopHit(at) ? &TopHit(at)->transform() : nullptr; t; t = t->parent())
            if (Tappable(&t->gameObject())) {
                tapped = TapAt(at, &t->gameObject(), "the tutorial's finger", true);
                break;
            }
    });
    if (tapped || TryWindows() || TryMainWindow()) return;

    if (now - lastUseful_ > kStuckSeconds) {
        stuck_ = true;
        LogScreen("nothing to tap for " + std::to_string(static_cast<int>(now - lastUseful_)) +
                  " game seconds");
    }
}

bool AutoPlayer::TapRewardBox() {
    // Two strategies may each show a box: the newest is on top.
    std::vector<GameObject*> pieces = PlatformPieces();
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
        if (GameObject* piece = *it; piece->name() == "PortraitBox" || piece->name() == "LandscapeBox") {
            if (!Tap(Child(piece, "Card/Click"), "the reward box", false)) return false;
            // A finger drumming on the box does not rest between taps.
            if (!finger_.empty() && finger_.back().kind == Step::Settle) finger_.pop_back();
            return true;
        }
    return false;
}

// The privacy dialog, the stand-in advertisements and the exit question answered as a player would:
// agree, close the ad once it has been seen a moment, stay in the game.
bool AutoPlayer::TryPlatform() {
    std::vector<GameObject*> pieces = PlatformPieces();
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        GameObject* piece = *it;
        const std::string& name = piece->name();
        if (name == "ExitDialog") return Tap(Child(piece, "Card/BtnCancel"), "stay in the game", false);
        if (name == "UserAgreement") return Tap(Child(piece, "BtnClose"), "close the user agreement", false);
        if (name == "FirstStartTip")
            return Tap(Child(piece, "Panel/BtnAgree"), "agree to the privacy terms", true);
        if (name == "StandInInterstitial" || name == "StandInCustomAd") {
            double& since = adSeen_[piece];
            if (since == 0) since = Now();
            if (Now() - since < kAdLookSeconds) return true;
            adSeen_.erase(piece);
            return Tap(Child(piece, "Card/BtnClose"), "close the advertisement", false);
        }
    }
    return false;
}

bool AutoPlayer::TryWindows() {
    const double now = Now();
    // Pop-ups sit on top and take the taps: answer them first.
    for (const char* panel : {"TipsPanel", "ModalPanel"}) {
        for (GameObject* w : OpenWindows(panel)) {
            const std::string& name = w->name();
            if (name == "Win_NewWorldWindow") {
                GameObject* go = Child(w, "BG/button");
                // The window stays a moment while it closes: one world per window.
                const bool again = !worldSeconds_.empty() && now - worldSeconds_.back() < 5.0;
                if (!again && Tap(go, "Go to the next world", true)) {
                    ++worldsDone_;
                    worldSeconds_.push_back(now);
                    Log::Info("Autoplay: world done after " + std::to_string(static_cast<int>(now)) +
                              " game seconds; on to the next");
                    return true;
                }
                if (again) return true;
            }
            if (name == "Win_GoldItemWindow" && Tap(Child(w, "Root/btnOK"), "the satellite's reward", true))
                return true;
            if (name == "Win_RateWindow" && Tap(Child(w, "Root/Manager/btnNo"), "not now", false))
                return true;
            if (name == kAds && TryAdsWindow(w)) return true;
            // Anything else: its confirm or close button, as a player clears a pop-up.
            bool done = false;
            for (const char* b : {"btnOK", "BtnOk", "btnOk", "btnClose", "BtnClose", "btnNo"}) {
                Walk(w, [&](GameObject* go) {
                    if (!done && go->name() == b) done = Tap(go, "clear a pop-up", false);
                });
                if (done) return true;
            }
        }
    }
    for (GameObject* w : OpenWindows("NormalPanel")) {
        if (w->name() == "Win_SSWindow" || w->name() == "Win_FacilityWindow")
            if (TryBuildList(w)) return true;
    }
    return false;
}

namespace {
int ListOf(GameObject* window) { return window->name() == "Win_SSWindow" ? 0 : 1; }

bool IconIs(GameObject* row, const char* sprite) {
    GameObject* icon = Child(row, "Icon");
    auto* img = icon ? icon->GetComponent<engine::ui::Image>() : nullptr;
    if (!img || !img->sprite()) return false;
    const std::string& path = img->sprite()->path();
    const std::string name(sprite);
    return path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0;
}

// The list's rows on screen that take a Build tap, top to bottom.
std::vector<GameObject*> BuildButtons(GameObject* window) {
    std::vector<GameObject*> out;
    Walk(window, [&](GameObject* go) {
        if (go->name() != "build button" || !Tappable(go)) return;
        engine::Transform* row = go->transform().parent();
        if (Child(row ? &row->gameObject() : nullptr, "Lock")) return;
        engine::Vec2 at;
        if (ScreenPoint(go, at) && IsInside(TopHit(at), go)) out.push_back(go);
    });
    return out;
}

// The window is still growing or fading in: its rows are not where they will be.
bool Opening(GameObject* window) {
    if (window->transform().localScale().x < 0.99f) return true;
    auto* group = window->GetComponent<engine::ui::CanvasGroup>();
    return group && group->alpha < 0.99f;
}

// The list still glides after a drag: a tap now could land on another row.
bool Scrolling(GameObject* window) {
    GameObject* go = Child(window, "Root/Scroll View");
    auto* scroll = go ? go->GetComponent<engine::ui::ScrollRect>() : nullptr;
    return scroll && glm::length(scroll->velocity) >= 1.0f;
}
}  // namespace

GameObject* AutoPlayer::PickFacility(GameObject* window, bool& more) {
    // What unblocks the most: a facility not built yet (buildings wait for it), then the portal (one more
    // worker carries for everything). Other upgrades cost the workers more carrying than they save.
    GameObject* best = nullptr;
    int bestRank = 2;
    for (GameObject* go : BuildButtons(window)) {
        GameObject* row = &go->transform().parent()->gameObject();
        const int rank = !Child(row, "LV") ? 0 : IconIs(row, kPortalIcon) ? 1 : 2;
        if (rank < bestRank) {
            best = go;
            bestRank = rank;
        }
    }
    // The list shows what can be built first: rows further down matter only while the ones shown do not.
    more = !best && scrolls_ < kMaxScrolls;
    return best;
}

bool AutoPlayer::ScrollOn(GameObject* window) {
    GameObject* view = Child(window, "Root/Scroll View/Viewport");
    GameObject* content = Child(window, "Root/Scroll View/Viewport/Content");
    auto* vr = view ? engine::ui::RectTransform::Of(*view) : nullptr;
    auto* cr = content ? engine::ui::RectTransform::Of(*content) : nullptr;
    if (!vr || !cr) return false;
    engine::Vec3 v[4], c[4];
    vr->GetWorldCorners(v);
    cr->GetWorldCorners(c);
    // Corners 0 and 1: the bottom and the top of the left edge. The list may open where it was left:
    // back to its start first, then on towards its end.
    const float up = v[1].y > v[0].y ? 1.0f : -1.0f;
    const bool startHidden = (c[1].y - v[1].y) * up > 2.0f;
    const bool endHidden = (v[0].y - c[0].y) * up > 2.0f;
    if (scrollBack_ && !startHidden) scrollBack_ = false;
    if (!scrollBack_ && !endHidden) return false;
    const float x = (v[0].x + v[2].x) * 0.5f;
    const engine::Vec2 low(x, v[0].y + (v[1].y - v[0].y) * 0.2f), high(x, v[0].y + (v[1].y - v[0].y) * 0.7f);
    // Towards the end the finger pushes the rows up; back to the start it pulls them down.
    const engine::Vec2 from = scrollBack_ ? high : low, to = scrollBack_ ? low : high;
    finger_ = {{Step::Down, from}};
    for (int i = 1; i <= 6; ++i) finger_.push_back({Step::Move, from + (to - from) * (i / 6.0f)});
    finger_.push_back({Step::Up, to});
    for (int i = 0; i < 4; ++i) finger_.push_back({Step::Settle, to});
    ++scrolls_;
    ++taps_;
    Log::Debug(std::string("Autoplay: scroll the list ") + (scrollBack_ ? "back" : "on"));
    return true;
}

bool AutoPlayer::TryBuildList(GameObject* window) {
    const double now = Now();
    const int list = ListOf(window);
    if (g_lastBuildWindow == window->name() && g_lastBuild && g_lastBuild->IsInteractable()) {
        // The row we ordered still offers Build: the order was refused, the queue is full.
        queueFullUntil_[list] = now + kQueueFullRest[list];
    }
    g_lastBuild = nullptr;
    g_lastBuildWindow.clear();
    GameObject* choice = nullptr;
    if (queueFullUntil_[list] < now) {
        // Read the list once it stands: a row seen while it opens is not where a tap would land.
        if (Opening(window)) return true;
        if (list == 0) {
            // The top buildable row: the station list shows the next unlocks first.
            std::vector<GameObject*> rows = BuildButtons(window);
            if (!rows.empty()) choice = rows.front();
        } else if (Scrolling(window)) {
            return true;  // look again when it rests
        } else {
            bool more = false;
            choice = PickFacility(window, more);
            if (more && ScrollOn(window)) return true;
        }
    }
    if (choice && Tap(choice, "Build", true)) {
        g_lastBuild = choice->GetComponent<engine::ui::Button>();
        g_lastBuildWindow = window->name();
        ++orders_;
        engine::Transform* row = choice->transform().parent();
        Log::Info("Autoplay: order " + std::to_string(orders_) + " at " +
                  std::to_string(static_cast<int>(now)) +
                  " s: " + TextOf(Child(row ? &row->gameObject() : nullptr, "title")));
        return true;
    }
    // Nothing (more) to order here: close it and look at the other list next time.
    GameObject* close = nullptr;
    Walk(window, [&](GameObject* go) {
        if (!close && (go->name() == "btnClose" || go->name() == "BtnClose") && Tappable(go)) close = go;
    });
    if (close && Tap(close, "close the list", false)) {
        if (!choice) listRestUntil_[list] = std::max(listRestUntil_[list], now + kListRest[list]);
        ++listTurn_;
        return true;
    }
    return false;
}

bool AutoPlayer::TryMainWindow() {
    const double now = Now();
    GameObject* main = Find(kMain);
    if (!main) return false;
    // A list that closed itself after our order: its queue filled up.
    if (!g_lastBuildWindow.empty()) {
        const int list = g_lastBuildWindow == "Win_SSWindow" ? 0 : 1;
        queueFullUntil_[list] = now + kQueueFullRest[list];
        g_lastBuild = nullptr;
        g_lastBuildWindow.clear();
    }
    if (Tap(Child(main, "Root/Button/BtnMap"), "the next world", true)) return true;
    if (Tap(Child(main, "Root/GoldItem/GoldItem"), "the satellite", true)) return true;
    if (TryOffer(main)) return true;
    if (TryCompleteBuild()) return true;
    const char* lists[2] = {"Root/Button/BtnCar", "Root/Button/BtnFac"};
    for (int i = 0; i < 2; ++i) {
        const int list = (listTurn_ + i) % 2;
        if (listRestUntil_[list] <= now && queueFullUntil_[list] < now &&
            Tap(Child(main, lists[list]), "open a list", false)) {
            scrolls_ = 0;
            scrollBack_ = true;
            return true;
        }
    }
    return false;
}

bool AutoPlayer::TryOffer(GameObject* main) {
    // Every timed boost is worth its video: take each one while it is on offer.
    for (const char* path : kOffers) {
        GameObject* offer = Child(main, path);
        if (!offer) continue;
        videosOffered_ = true;
        if (Now() < offerRestUntil_) return false;
        if (Tap(offer, "an offer", false)) {
            offerRestUntil_ = Now() + kOfferRest;
            return true;
        }
    }
    return false;
}

bool AutoPlayer::TryCompleteBuild() {
    // Only where videos are served: without them the button leads nowhere.
    const double now = Now();
    if (!videosOffered_ || now - progressSince_ < kLongBuild || now < completeRestUntil_) return false;
    // The world's progress has stood still a long while: the build on the overlay is a slow one.
    for (GameObject* boost : CompleteNowButtons()) {
        engine::Vec2 at;
        const bool onScreen = WorldScreenPoint(boost, at);
        if (MaterialShare(boost) >= kCompleteBelow) continue;
        if (onScreen && Reaches(at, boost) && TapAt(at, nullptr, "Complete Now", false)) {
            completeRestUntil_ = now + kLongBuild;
            completeDrags_ = 0;
            return true;
        }
        // Out of sight or under a button: drag the station until it shows.
        if (completeDrags_ < kMaxDrags && DragWorldToward(boost)) {
            ++completeDrags_;
            return true;
        }
    }
    // Could not get at it: wait for the next long wait.
    completeRestUntil_ = now + kLongBuild;
    completeDrags_ = 0;
    return false;
}

bool AutoPlayer::DragWorldToward(GameObject* target) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    // A step from the middle of the view towards the target, on the ground at its height: a point the
    // camera sees, so its place on the screen shows which way to drag.
    const engine::Vec3 eye = camera->transform().position(), forward = camera->transform().forward();
    const engine::Vec3 goal = target->transform().position();
    if (forward.y > -0.05f) return false;
    const engine::Vec3 look = eye + forward * ((goal.y - eye.y) / forward.y);
    engine::Vec3 step = goal - look;
    step.y = 0;
    if (glm::length(step) < 0.1f) return false;
    if (glm::length(step) > kDragStep) step *= kDragStep / glm::length(step);
    const engine::Vec2 size(engine::Screen::width(), engine::Screen::height());
    const engine::Vec3 near = engine::WorldToScreenPoint(*camera, look + step, size);
    if (near.z <= 0) return false;
    // The station follows the finger: from that point to the middle of the screen.
    const engine::Vec2 mid = size * 0.5f;
    engine::Vec2 way = mid - engine::Vec2(near);
    const float fit = std::min({1.0f, 0.6f * size.x / std::max(1.0f, std::abs(way.x)),
                                0.6f * size.y / std::max(1.0f, std::abs(way.y))});
    way *= fit;
    const engine::Vec2 from = mid - way * 0.5f, to = mid + way * 0.5f;
    GameObject* top = TopHit(from);
    if (glm::length(way) < 4.0f || !top || top->name() != kTouchArea) return false;
    finger_ = {{Step::Down, from}};
    for (int i = 1; i <= 6; ++i) finger_.push_back({Step::Move, from + (to - from) * (i / 6.0f)});
    finger_.push_back({Step::Up, to});
    // The camera glides on after the finger lifts.
    for (int i = 0; i < 12; ++i) finger_.push_back({Step::Settle, to});
    ++taps_;
    Log::Debug("Autoplay: drag the station towards a build's overlay");
    return true;
}

bool AutoPlayer::TryAdsWindow(GameObject* window) {
    GameObject* panel = nullptr;
    const char* type = nullptr;
    for (const auto& [path, t] : kAdsPanels)
        if ((panel = Child(window, path))) {
            type = t;
            break;
        }
    if (!panel) return false;
    // No video to be had (the offer of a queue slot when ads are off): cleared like any other pop-up.
    const bool offline = std::string(type) == "Offline";
    if (!Child(panel, "button") && !offline && watching_.empty()) return false;
    // Growing in, or shrinking away after the reward: wait until it stands or is gone.
    if (Opening(window)) return true;
    if (!watching_.empty()) {
        // Still here after its video: the video was cut short or failed.
        Log::Info(std::string("Autoplay: the video for ") + watching_ + " gave no reward");
        watching_.clear();
        ++watchTries_;
    }
    // The video when there is one (the offline reward doubles with it), else what can be had without.
    if (watchTries_ < kWatchTries && Tap(Child(panel, "button"), "Watch Video", false)) {
        watching_ = type;
        return true;
    }
    if (Tap(Child(panel, "btnCollect"), "collect the offline reward", false)) {
        watchTries_ = 0;
        return true;
    }
    if (Tap(Child(window, "BG/Top/btnClose"), "close the ads window", false)) {
        watchTries_ = 0;
        return true;
    }
    return true;  // nothing takes a tap yet: the window is still in the way
}

void AutoPlayer::VideoDone() {
    ++boosts_[watching_];
    ++videosWatched_;
    Log::Info("Autoplay: took the " + watching_ + " reward after a video, at " +
              std::to_string(static_cast<int>(Now())) + " s");
    watching_.clear();
    watchTries_ = 0;
}

int AutoPlayer::boostsTaken() const {
    return std::accumulate(boosts_.begin(), boosts_.end(), 0,
                           [](int n, const auto& kv) { return n + kv.second; });
}

void AutoPlayer::LogScreen(const std::string& why) const {
    Log::Error("Autoplay: " + why + "; the game is stuck. The screen shows:");
    for (const char* panel : {"NormalPanel", "ModalPanel", "TipsPanel"})
        for (GameObject* w : OpenWindows(panel)) {
            std::string buttons;
            Walk(w, [&](GameObject* go) {
                if (auto* b = go->GetComponent<engine::ui::Button>())
                    buttons += " " + go->name() + (b->IsInteractable() ? "" : "(off)");
            });
            Log::Error(std::string("  ") + panel + "/" + w->name() + ": buttons" + buttons);
            Log::Error("    texts: " + TextOf(w).substr(0, 600));
        }
}

std::string AutoPlayer::Summary() const {
    std::string s = "Autoplay: " + std::to_string(worldsDone_) + " world(s) done";
    double last = 0;
    for (size_t i = 0; i < worldSeconds_.size(); ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s world %zu in %.0f s", i ? "," : ":", i + 1,
                      worldSeconds_[i] - last);
        s += buf;
        last = worldSeconds_[i];
    }
    char buf[160];
    std::snprintf(
        buf, sizeof buf, "; longest stretch with nothing to order %.0f s; %d orders; %d taps; %.0f game s%s",
        std::max(longestIdle_, Now() - lastUseful_), orders_, taps_, Now(), stuck_ ? "; STUCK" : "");
    s += buf;
    if (videosWatched_ > 0) {
        s += "; " + std::to_string(videosWatched_) + " videos:";
        for (const auto& [type, n] : boosts_) s += " " + type + " " + std::to_string(n);
    }
    return s;
}
