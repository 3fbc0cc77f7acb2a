#pragma once
// The one place where the services the lower layers ask for are bound to the layers above that answer
// them.

struct GameOptions;

// Binds every service: the ad placement of the platform layer with the adapter --ads names ("instant",
// "simulate", "off"), and whether a player is there to answer the privacy agreement. Binding again
// replaces the earlier bindings (tests then stand in for one by binding their own after the game's).
void BindGameServices(const GameOptions& options);
