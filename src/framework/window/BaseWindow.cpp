/*
 * Carries a window through creation, opening, closing and tear-down. DoOpen and DoClose flip
 * hasOpen, call the subclass hooks and start a tween whose completion leads to OnOpen or OnClose;
 * a mask is borrowed on opening and returned by OnClose. Both directions share tweener and
 * companion_, and each stops the running transition first, so a window reopened while it is
 * closing does not get the late OnClose of the earlier run.
 */
#include "framework/window/BaseWindow.h"

#include "engine/core/Log.h"
#include "engine/core/Motion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "framework/service/AdPlacement.h"
#include "framework/util/LocalAssetMgr.h"
#include "framework/window/MaskItemView.h"
#include "framework/window/WindowMgr.h"

using engine::Tween;
using engine::Vec3;

namespace {
constexpr const char* kWindowClose = "WindowClose";
}

BaseWindow::~BaseWindow() = default;

WindowInfo* BaseWindow::windowInfo() {
    if (WindowInfo* info = m_windowInfo.Get()) return info;
    WindowInfo* info = GetComponent<WindowInfo>();
    if (!info) {
        engine::Log::Warning("Window " + winName() + " has no WindowInfo; default settings used");
        info = gameObject().AddComponent<WindowInfo>();
    }
    m_windowInfo = info;
    return info;
}

const std::string& BaseWindow::winName() const {
    // Filled on first read, hence the const_cast in a const getter. A name given through
    // SetWinName before that is kept.
    if (winName_.empty()) const_cast<BaseWindow*>(this)->winName_ = TypeName();
    return winName_;
}

void BaseWindow::Awake() { InitWindow(); }

void BaseWindow::InitWindow() {
    if (initialised_) return;
    // Set before the steps, so a nested call from one of them returns at once.
    initialised_ = true;
    AddClose();
    // The canvas group is looked up only after this hook, so canvasGroup is still empty inside
    // InitCtrl and SetGroupAlpha does nothing there.
    InitCtrl();
    canvasGroup = GetComponent<engine::ui::CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject().AddComponent<engine::ui::CanvasGroup>();
}

void BaseWindow::OnDestroy() {
    // Goes first because the tween callbacks capture `this` and must not outlive the window.
    StopTransition();
    // The pool may already be gone at tear-down; it checks that the mask is one of its own.
    if (mask && WindowMgr::HasInstance()) WindowMgr::Instance().GiveBackMask(mask);
    mask = nullptr;
    DestroyUI();
}

void BaseWindow::AddClose() {
    // The second test keeps the window to one catcher.
    if (!windowInfo()->closeOnEmpty || emptyClose) return;
    auto prefab = LocalAssetMgr::Instance().Load_UIPrefab(kWindowClose);
    engine::GameObject* go = prefab ? engine::Instantiate(*prefab) : nullptr;
    if (!go) return;
    go->SetLayer(gameObject().layer());
    go->SetName("EmptyClose");
    go->transform().SetParent(&transform(), false);
    go->transform().SetAsFirstSibling();  // behind all content
    auto* button = go->GetComponent<engine::ui::Button>();
    if (!button) button = go->AddComponent<engine::ui::Button>();
    // Drops whatever listeners the button already carries, so that a tap does nothing but ask for
    // the close.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { CloseWindow(); });
    emptyClose = button;
}

void BaseWindow::SetWindowPosition(const Vec3& p) {
    if (auto* rt = GetComponent<engine::ui::RectTransform>())
        rt->SetAnchoredPosition3D(p);
    else
        transform().SetLocalPosition(p);
}

Vec3 BaseWindow::WindowPosition() const {
    if (auto* rt = GetComponent<engine::ui::RectTransform>()) return rt->anchoredPosition3D();
    return transform().localPosition();
}

void BaseWindow::SetGroupAlpha(float a) {
    if (auto* g = canvasGroup.Get()) g->alpha = a;
}

// Undoes what the last close animation left behind: after a ScaleAndAlpha close both scale and
// alpha are 0, and a window that opens with None would otherwise stay invisible.
void BaseWindow::ResetWindow() {
    WindowInfo* info = windowInfo();
    SetWindowPosition(info->openAnimType == OpenAnimType::Position ? info->openPos : Vec3(0));
    transform().SetLocalScale(Vec3(1));
    SetGroupAlpha(1.0f);
}

// The object becomes active only after OnPreOpen and InitMsg, so its content is refreshed and its
// handlers are registered before it shows. A call on a window that is already open does nothing.
void BaseWindow::DoOpen() {
    if (hasOpen) return;
    hasOpen = true;
    ResetWindow();
    OnPreOpen();
    InitMsg();
    gameObject().SetActive(true);
    PlayOpenAnim();
    AddMask();
    PlayAD("func_open");
}

void BaseWindow::DoClose(bool needPlay) {
    if (!hasOpen) return;
    hasOpen = false;
    // Handlers go before the animation starts, so a window still visible while closing no longer
    // reacts to messages.
    ClearMsg();
    OnPreClose();
    if (needPlay) {
        PlayCloseAnim();
    } else {
        // An open animation may still be running; left alive, it would call OnOpen on a window
        // already closed.
        StopTransition();
        OnClose();
    }
    PlayAD("func_close");
}

void BaseWindow::StopTransition() {
    Tween running = tweener;
    // Cleared before the kill, so code that runs during Kill finds no transition in progress.
    tweener = Tween();
    running.Kill();
    companion_.Kill();
    companion_ = Tween();
}

void BaseWindow::FinishOpen() {
    // Emptied before the hook, so OnOpen already sees the transition as finished and may start
    // another.
    tweener = Tween();
    OnOpen();
}

void BaseWindow::FinishClose() {
    tweener = Tween();
    OnClose();
}

namespace {
// With reduced motion a window that would fly or grow in fades in place instead, over the same time, so
// that whatever waits for it waits as long.
OpenAnimType Steady(OpenAnimType type) {
    // With reduced motion on, a window set to Scale takes the Alpha case in both animations; None,
    // Alpha and Custom stay as they are.
    if (!engine::Motion::Reduced()) return type;
    switch (type) {
        case OpenAnimType::Position:
        case OpenAnimType::Scale:
        case OpenAnimType::ScaleAndAlpha: return OpenAnimType::Alpha;
        default: return type;
    }
}

// The lambdas hold `t` by reference, so the tween must not outlive the transform; the callers link
// it to LifeToken() for that.
Tween ScaleTo(engine::Transform& t, float to, float time) {
    return Tween::To<Vec3>([&t] { return t.localScale(); }, [&t](const Vec3& v) { t.SetLocalScale(v); },
                           Vec3(to), time);
}
}  // namespace

Tween BaseWindow::AlphaTo(float to, float time) {
    // Without a canvas group the alpha reads as 1 and writes are dropped, yet the tween still runs
    // its time and completes.
    return Tween::To<float>([this] { return canvasGroup ? canvasGroup->alpha : 1.0f; },
                            [this](const float& a) { SetGroupAlpha(a); }, to, time);
}

void BaseWindow::PlayOpenAnim() {
    StopTransition();
    WindowInfo* info = windowInfo();
    const float time = info->animTime;
    engine::Transform& t = transform();
    Tween tracked;
    switch (Steady(info->openAnimType)) {
        // No tween is made, so OnOpen runs inside the DoOpen call itself.
        case OpenAnimType::None: OnOpen(); return;
        case OpenAnimType::Position:
            SetWindowPosition(info->defaultPos);
            tracked = Tween::To<Vec3>([this] { return WindowPosition(); },
                                      [this](const Vec3& v) { SetWindowPosition(v); }, info->openPos, time);
            break;
        case OpenAnimType::Scale:
            t.SetLocalScale(Vec3(0));
            tracked = ScaleTo(t, 1.0f, time);
            break;
        case OpenAnimType::Alpha:
            // This case also stands in for the moving and growing types under reduced motion, so
            // the configured type is checked: the window is put at its final position and full
            // scale, and only the alpha changes.
            if (info->openAnimType == OpenAnimType::Position) SetWindowPosition(info->openPos);
            if (info->openAnimType != OpenAnimType::Alpha) t.SetLocalScale(Vec3(1));
            SetGroupAlpha(0.0f);
            tracked = AlphaTo(1.0f, time);
            break;
        case OpenAnimType::ScaleAndAlpha:
            SetGroupAlpha(0.0f);
            t.SetLocalScale(Vec3(0));
            tracked = ScaleTo(t, 1.0f, time);
            // Only the scale tween is tracked and reports completion; this fade takes the same
            // time, and StopTransition kills it along with the other.
            companion_ = AlphaTo(1.0f, time).SetUnscaled().SetLink(LifeToken());
            break;
        case OpenAnimType::Custom:
        default:
            engine::Log::Error("未实现");
            OnOpen();
            return;
    }
    tracked.SetUnscaled().SetLink(LifeToken()).OnComplete([this] { FinishOpen(); });
    tweener = tracked;
}

void BaseWindow::PlayCloseAnim() {
    StopTransition();
    WindowInfo* info = windowInfo();
    const float time = info->animTime;
    engine::Transform& t = transform();
    Tween tracked;
    switch (Steady(info->closeAnimType)) {
        case OpenAnimType::None: OnClose(); return;
        case OpenAnimType::Position:
            // A window closed halfway through flying in jumps to openPos first, then travels the
            // whole way to defaultPos.
            SetWindowPosition(info->openPos);
            tracked =
                Tween::To<Vec3>([this] { return WindowPosition(); },
                                [this](const Vec3& v) { SetWindowPosition(v); }, info->defaultPos, time);
            break;
        // Starts from the present scale: closed while opening at 0.4, the window shrinks from 0.4
        // to 0 over the full time.
        case OpenAnimType::Scale: tracked = ScaleTo(t, 0.0f, time); break;
        case OpenAnimType::Alpha: tracked = AlphaTo(0.0f, time); break;
        case OpenAnimType::ScaleAndAlpha:
            tracked = ScaleTo(t, 0.0f, time);
            companion_ = AlphaTo(0.0f, time).SetUnscaled().SetLink(LifeToken());
            break;
        case OpenAnimType::Custom:
        default:
            engine::Log::Error("未实现");
            OnClose();
            return;
    }
    tracked.SetUnscaled().SetLink(LifeToken()).OnComplete([this] { FinishClose(); });
    tweener = tracked;
}

void BaseWindow::AddMask() {
    if (!windowInfo()->mask) return;
    // A window reopened during its close animation still holds its mask, since OnClose never ran;
    // it goes back before another is borrowed.
    ReturnMask();
    mask = WindowMgr::Instance().GetMaskView(&transform());
}

void BaseWindow::ReturnMask() {
    if (!mask) return;
    mask->ClearData();
    mask = nullptr;
}

// An override has to call this base, or the mask stays lent and the object stays visible.
void BaseWindow::OnClose() {
    ReturnMask();
    gameObject().SetActive(false);
}

void BaseWindow::CloseWindow() { WindowMgr::Instance().CloseWindow(winName()); }

namespace {
// Depth first: a child's whole subtree is searched before its next sibling, and the first match
// wins. The starting transform itself is not tested.
engine::Transform* FindByName(engine::Transform& t, std::string_view name) {
    for (engine::Transform* child : t.children()) {
        if (child->gameObject().name() == name) return child;
        if (engine::Transform* found = FindByName(*child, name)) return found;
    }
    return nullptr;
}
}  // namespace

void BaseWindow::OnBackPressed() {
    engine::Transform* close = FindByName(transform(), "btnClose");
    if (!close) {
        CloseWindow();
        return;
    }
    if (auto* button = close->gameObject().GetComponent<engine::ui::Button>()) button->Press();
}

void BaseWindow::PlayAD(const std::string& adType) {
    const std::string& name = winName();
    // These two windows ask for no ad, neither on opening nor on closing.
    if (name == "LoadingWindow" || name == "ZoMsgTipWindow") return;
    AdPlacement::Get().ShowAd(adType);
}
