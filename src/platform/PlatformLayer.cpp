/*
 * Ties the platform layer's privacy and interface components to their class-name strings.
 * PlatformManager looks up VideoBox and LogView on objects it spawns, so registration has to run
 * before those assets are built.
 */
#include "platform/PlatformLayer.h"

#include "engine/scene/ComponentRegistry.h"
#include "platform/privacy/Auther.h"
#include "platform/privacy/LogView.h"
#include "platform/privacy/PrivacyPolicy.h"
#include "platform/privacy/SetLogText.h"
#include "platform/privacy/VideoBox.h"
#include "platform/ui/Version.h"

void RegisterPlatformComponents() {
    engine::ComponentRegistry::Register<Version>("Version");
    engine::ComponentRegistry::Register<PrivacyPolicy>("PrivacyPolicy");
    engine::ComponentRegistry::Register<VideoBox>("VideoBox");
    engine::ComponentRegistry::Register<SetLogText>("SetLogText");
    engine::ComponentRegistry::Register<Auther>("Auther");
    engine::ComponentRegistry::Register<LogView>("LogView");
}
