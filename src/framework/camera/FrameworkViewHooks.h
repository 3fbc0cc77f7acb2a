#pragma once
// The framework's view managers in start-up: the language, the camera, the sound object and the
// settings, plus the component types their prefabs name.

#include <string>

// Fills the LaunchHooks of LanguageMgr.Init, CameraViewMgr.Init / Update, SoundMgr and SettingsMgr.Init.
// A non-empty `langCode` (the --lang flag) switches to that language right after LanguageMgr.Init. Also
// connects the event system to the world's colliders (Tallow::WorldRaycaster).
void WireFrameworkViewHooks(const std::string& langCode = {});
// Registers LangProxy, MainSound, SoundMgr, the input helpers and the scene proxies by name.
void RegisterFrameworkViewComponents();
