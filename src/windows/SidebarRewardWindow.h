#pragma once
// SidebarRewardWindow: the home-page sidebar reward; a window with no behaviour of its own.

#include "framework/window/BaseWindowWrapper.h"

class SidebarRewardWindow : public BaseWindowWrapper<SidebarRewardWindow> {
public:
    std::string TypeName() const override { return "SidebarRewardWindow"; }
};
