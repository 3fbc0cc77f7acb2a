#pragma once
// WindowMgr: creates every window the first time it is asked for (hidden, under the canvas of its
// type), keeps it for the rest of the run, opens and closes windows by class name, closes the other
// windows of a group when one of it opens, and lends masks from a pool.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeName.h"
#include "engine/scene/Object.h"
#include "framework/base/Singleton.h"
#include "framework/window/BaseWindow.h"
#include "framework/window/MaskItemView.h"

class WindowMgr : public Singleton<WindowMgr> {
public:
    std::map<std::string, engine::Ref<BaseWindow>> allList;  // every window created, by name
    std::vector<std::string> openList;                       // open windows, in opening order
    std::vector<std::unique_ptr<MaskItemView>> maskItemViewList;

    template <class T>
    void OpenWindow() {
        OpenWindow(engine::TypeNameOf<T>());
    }
    template <class T>
    void CloseWindow() {
        CloseWindow(engine::TypeNameOf<T>());
    }
    void OpenWindow(const std::string& winName);
    void CloseWindow(const std::string& winName);
    // Closes every open window of `group` (0 included), each through its own CloseWindow().
    void CloseGroupWindow(int group);
    // The window, created hidden on first use; null (logged) when its asset or component is missing.
    BaseWindow* GetWindow(const std::string& name);
    bool IsOpen(const std::string& name) const;
    // The back key: the open window on top (modal before normal, the last opened first; tips and the
    // system layer's loading and transition screens left out) gets OnBackPressed. Nothing happens with no
    // such window or while a system screen covers everything.
    void BackPressed();
    BaseWindow* TopWindow();

    BaseWindow* InstantiateWin(const std::string& winName);
    void WinSetParent(BaseWindow* window);
    // A free mask from the pool (a new one when all are in use) placed behind `winTR`; null when the mask
    // asset is missing.
    MaskItemView* GetMaskView(engine::Transform* winTR);
    // Returns a mask to the pool; ignores one the pool does not own.
    void GiveBackMask(MaskItemView* mask);

private:
    friend class Singleton<WindowMgr>;
    WindowMgr() = default;
};
