#pragma once
// Registers the navigation components by name so that prefabs can carry them: "GridGraphSettings",
// "GraphModifierRegion", "NavSurface", "PathAgent", "Seeker".

namespace engine {
void RegisterNavComponents();
}
