#pragma once
// BaseWindowWrapper<T>: the base of each concrete window class T. T::Instance() is the window, created
// hidden on first access through the window manager; reading it never opens the window. Windows of one
// family name their shared base (a BaseWindow) as `Base`.

#include "engine/core/TypeName.h"
#include "framework/window/BaseWindow.h"
#include "framework/window/WindowMgr.h"

template <class T, class Base = BaseWindow>
class BaseWindowWrapper : public Base {
public:
    // Null when the window's asset is missing (logged by the window manager).
    static T* Instance() {
        if (T* cur = slot_.Get(); cur && !cur->IsDestroying()) return cur;
        slot_ = dynamic_cast<T*>(WindowMgr::Instance().GetWindow(engine::TypeNameOf<T>()));
        return slot_.Get();
    }

private:
    static inline engine::Ref<T> slot_;
};
