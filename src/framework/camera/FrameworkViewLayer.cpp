/*
 * Connects the language, camera, sound and settings managers to the launch sequence. Registration
 * only stores lambdas; LaunchSteps calls them later at the given creation order, start-up row or
 * frame slot. The raycaster is the exception and is connected straight away. A second function
 * enters component types in the name registry.
 */
#include "framework/camera/FrameworkViewLayer.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/camera/CameraViewMgr.h"
#include "framework/camera/LookAtCameraProxy.h"
#include "framework/core/LaunchSteps.h"
#include "framework/lang/LangProxy.h"
#include "framework/lang/LanguageMgr.h"
#include "framework/lang/MainSound.h"
#include "framework/lang/SettingsMgr.h"
#include "framework/lang/SoundMgr.h"
#include "framework/proxy/ButtonExtension.h"
#include "framework/proxy/ClickProxy.h"
#include "framework/proxy/CrashCallBack.h"
#include "framework/proxy/DebugTool.h"
#include "framework/proxy/GlobalExceptionHandler.h"
#include "framework/proxy/PointProxy.h"
#include "framework/proxy/RotateProxy.h"
#include "framework/proxy/ShowAniProxy.h"
#include "framework/proxy/WorldRaycaster.h"
#include "framework/util/Util.h"

void RegisterFrameworkViewLayer(const std::string& langCode) {
    // Order 0 puts the SoundMgr component on the Launch object before order 1 runs
    // SettingsMgr.Init.
    LaunchSteps::AddOnCreate(0, "SoundMgr",
                             [](engine::GameObject& go) { Util::AddMissingComponent<SoundMgr>(&go); });
    LaunchSteps::AddOnCreate(1, "SettingsMgr.Init",
                             [](engine::GameObject&) { SettingsMgr::Instance().Init(); });
    // langCode is captured by copy, because the lambda runs after this function has returned and
    // the referenced string may be gone by then.
    LaunchSteps::AddStartup(StartupRow::Language, 0, "LanguageMgr.Init", [langCode] {
        LanguageMgr::Instance().Init();
        // Comes after Init so that the flag overrides the language Init has set up; an empty code
        // leaves that one in place.
        if (!langCode.empty()) LanguageMgr::Instance().SetLanguageByCode(langCode);
    });
    LaunchSteps::AddStartup(StartupRow::CameraView, 0, "CameraViewMgr.Init",
                            [] { CameraViewMgr::Instance().Init(); });
    LaunchSteps::AddUpdate(FrameSlot::CameraViewMgr, "CameraViewMgr.Update",
                           [] { CameraViewMgr::Instance().Update(); });
    // Taps the main window passes on, and taps outside the UI, reach the world's colliders.
    Tallow::WorldRaycaster::Connect();
}

void RegisterFrameworkViewComponents() {
    using engine::ComponentRegistry;
    // Each string is a lookup key and carries no namespace, even for the Tallow types. Changing
    // one breaks whatever refers to the component by that name.
    ComponentRegistry::Register<LangProxy>("LangProxy");
    ComponentRegistry::Register<MainSound>("MainSound");
    ComponentRegistry::Register<SoundMgr>("SoundMgr");
    ComponentRegistry::Register<ClickProxy>("ClickProxy");
    ComponentRegistry::Register<Tallow::PointProxy>("PointProxy");
    ComponentRegistry::Register<ButtonExtension>("ButtonExtension");
    ComponentRegistry::Register<Tallow::RotateProxy>("RotateProxy");
    ComponentRegistry::Register<LookAtCameraProxy>("LookAtCameraProxy");
    ComponentRegistry::Register<ShowAniProxy>("ShowAniProxy");
    ComponentRegistry::Register<DebugTool>("DebugTool");
    ComponentRegistry::Register<GlobalExceptionHandler>("GlobalExceptionHandler");
    ComponentRegistry::Register<CrashCallBack>("CrashCallBack");
}
