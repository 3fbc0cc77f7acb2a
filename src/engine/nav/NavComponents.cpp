#include "engine/nav/NavComponents.h"

#include "engine/nav/GraphModifierRegion.h"
#include "engine/nav/GridGraphSettings.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/PathAgent.h"
#include "engine/nav/Seeker.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterNavComponents() {
    ComponentRegistry::Register<GridGraphSettings>("GridGraphSettings");
    ComponentRegistry::Register<GraphModifierRegion>("GraphModifierRegion");
    ComponentRegistry::Register<NavSurface>("NavSurface");
    ComponentRegistry::Register<PathAgent>("PathAgent");
    ComponentRegistry::Register<Seeker>("Seeker");
}

}  // namespace engine
