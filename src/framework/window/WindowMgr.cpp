/*
 * Runs the life of windows by name: build from the asset, hide, put under a canvas, open, close.
 * Open and close requests both go through GetWindow, which builds a window missing from allList,
 * and then hand over to the window's own DoOpen or DoClose. allList says which windows exist and
 * openList which are open, in order; openList decides which window gets the back key and which
 * ones a group closes. Masks are a separate pool that shares nothing with these lists.
 */
#include "framework/window/WindowMgr.h"

#include <algorithm>

#include "engine/assets/Prefab.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "framework/util/LocalAssetMgr.h"
#include "framework/window/UIRootTwoD.h"

using engine::Log;

namespace {
constexpr const char* kWindowMask = "WindowMask";
}

BaseWindow* WindowMgr::GetWindow(const std::string& name) {
    auto it = allList.find(name);
    if (it != allList.end()) {
        if (BaseWindow* w = it->second.Get(); w && !w->IsDestroying()) return w;
        // Its object went away (scene torn down): forget it and build it again.
        allList.erase(it);
        std::erase(openList, name);
    }
    BaseWindow* window = InstantiateWin(name);
    // A failed build is not stored, so the next request tries the asset again.
    if (window) allList[name] = window;
    return window;
}

BaseWindow* WindowMgr::InstantiateWin(const std::string& winName) {
    auto prefab = LocalAssetMgr::Instance().Load_UI(winName);
    if (!prefab) {
        Log::Error(engine::Format("无法获得窗口{0}资源！", winName));
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(*prefab);
    if (!go) {
        Log::Error(engine::Format("无法获得窗口{0}资源！", winName));
        return nullptr;
    }
    BaseWindow* window = go->GetComponent<BaseWindow>();
    if (window) {
        window->SetWinName(winName);
        window->InitWindow();  // already done when the asset's root was active
    }
    go->SetName("Win_" + winName);
    go->SetActive(false);
    // Without a BaseWindow nothing here could open, close or find this object, so it is destroyed
    // and not left hidden in the scene.
    if (!window) {
        Log::Error("预制上没有挂对应的脚本:" + winName);
        go->scene().Destroy(go);
        return nullptr;
    }
    WinSetParent(window);
    return window;
}

void WindowMgr::WinSetParent(BaseWindow* window) {
    if (!window) return;
    if (UIRootTwoD* root = UIRootTwoD::Get())
        root->SortWindow(&window->transform(), window->windowInfo()->windowType);
}

bool WindowMgr::IsOpen(const std::string& name) const {
    return std::find(openList.begin(), openList.end(), name) != openList.end();
}

BaseWindow* WindowMgr::TopWindow() {
    BaseWindow* top = nullptr;
    for (auto it = openList.rbegin(); it != openList.rend(); ++it) {
        auto found = allList.find(*it);
        BaseWindow* window = found != allList.end() ? found->second.Get() : nullptr;
        if (!window || !window->hasOpen) continue;
        const WindowType type = window->windowInfo()->windowType;
        if (type == WindowType::System) return nullptr;
        // Tips has the value 2 and would outrank Modal in the comparison below.
        if (type == WindowType::Tips) continue;
        // The strict comparison on a backward walk keeps the later window among equals: with
        // normal A, modal B and normal C opened in that order, C is taken first, B replaces it (1
        // > 0), and A changes nothing.
        if (!top || type > top->windowInfo()->windowType) top = window;
    }
    return top;
}

void WindowMgr::BackPressed() {
    if (BaseWindow* top = TopWindow()) top->OnBackPressed();
}

void WindowMgr::OpenWindow(const std::string& winName) {
    BaseWindow* window = GetWindow(winName);
    if (!window) {
        Log::Error("open window fail window is null " + winName);
        return;
    }
    if (window->hasOpen) return;
    // Runs before the name joins openList, so a newly listed window is not among those closed.
    // Group 0 is kept out because it would match each ungrouped open window.
    if (int group = window->windowInfo()->group; group != 0) CloseGroupWindow(group);
    if (!IsOpen(winName)) openList.push_back(winName);
    window->transform().SetAsLastSibling();
    window->DoOpen();
}

void WindowMgr::CloseWindow(const std::string& winName) {
    BaseWindow* window = GetWindow(winName);
    if (!window) {
        Log::Error("open window fail window is null " + winName);
        return;
    }
    if (!window->hasOpen) return;
    // Removed first, so IsOpen already answers false while DoClose runs.
    std::erase(openList, winName);
    window->DoClose(true);
}

void WindowMgr::CloseGroupWindow(int group) {
    // A copy, because CloseWindow erases from openList, which would invalidate the iterators of a
    // loop over the list itself.
    const std::vector<std::string> names = openList;
    for (const std::string& name : names) {
        auto it = allList.find(name);
        BaseWindow* window = it != allList.end() ? it->second.Get() : nullptr;
        if (window && window->windowInfo()->group == group) window->CloseWindow();
    }
}

MaskItemView* WindowMgr::GetMaskView(engine::Transform* winTR) {
    MaskItemView* view = nullptr;
    for (auto& m : maskItemViewList) {
        // A mask whose object went with a torn-down scene stays in the list (windows may still point at
        // it) but is never lent again.
        if (m->State == UIMaskState::None && m->ItemGO) {
            view = m.get();
            break;
        }
    }
    if (!view) {
        auto prefab = LocalAssetMgr::Instance().Load_UIPrefab(kWindowMask);
        engine::GameObject* go = prefab ? engine::Instantiate(*prefab) : nullptr;
        if (!go) return nullptr;
        // Each view is held by its own unique_ptr, so pointers lent to windows stay valid when the
        // vector grows.
        maskItemViewList.push_back(std::make_unique<MaskItemView>(go));
        view = maskItemViewList.back().get();
    }
    view->SetData(winTR);
    return view;
}

void WindowMgr::GiveBackMask(MaskItemView* mask) {
    for (auto& m : maskItemViewList)
        if (m.get() == mask) m->ClearData();
}
