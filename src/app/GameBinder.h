#pragma once
// The one place where the services the lower layers ask for are bound to the layers above that answer
// them. A new platform layer binds its ad placement here instead of the development one.

#include <string>

// Binds every service; `adsMode` is --ads ("instant", "simulate", "off"). Binding again replaces the
// earlier bindings (tests then stand in for one by binding their own after the game's).
void BindGameServices(const std::string& adsMode);
