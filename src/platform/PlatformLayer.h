#pragma once
// The platform layer's part of the app's wiring.

// Registers the layer's scene components by class name, so that interface assets can carry them.
void RegisterPlatformComponents();
