#include "platform/PlatformLayer.h"

#include "engine/scene/ComponentRegistry.h"
#include "platform/ui/Version.h"

void RegisterPlatformComponents() { engine::ComponentRegistry::Register<Version>("Version"); }
