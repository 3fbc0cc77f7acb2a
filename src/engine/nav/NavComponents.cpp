/*
 * Makes the navigation components creatable by name and takes four of them out of the per-frame
 * phases. PathAgent is left out of that second list because it has work to do each frame; a
 * component added there gets no in-frame calls. The strings must match the names prefabs use.
 */
#include "engine/nav/NavComponents.h"

#include "engine/nav/GraphModifierRegion.h"
#include "engine/nav/GridGraphSettings.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/PathAgent.h"
#include "engine/nav/Seeker.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

void RegisterNavComponents() {
    ComponentRegistry::Register<GridGraphSettings>("GridGraphSettings");
    ComponentRegistry::Register<GraphModifierRegion>("GraphModifierRegion");
    ComponentRegistry::Register<NavSurface>("NavSurface");
    ComponentRegistry::Register<PathAgent>("PathAgent");
    ComponentRegistry::Register<Seeker>("Seeker");
    // Settings and shapes read by the graph (the path agent has frame work).
    for (std::type_index t :
         {std::type_index(typeid(GridGraphSettings)), std::type_index(typeid(GraphModifierRegion)),
          std::type_index(typeid(NavSurface)), std::type_index(typeid(Seeker))})
        Scene::SkipInFramePhases(t);
}

}  // namespace engine
