#pragma once
// The world layer's part of the app's wiring: its component types and its start-up and frame calls.

// Registers every scene component of the world views by its class name, so the world assets can carry
// them.
void RegisterWorldComponents();
// FactoryViewMgr.Init as start-up row 7 and FactoryViewMgr.Update in the frame's view half (after the
// camera, before the workers).
void RegisterWorldLayer();
