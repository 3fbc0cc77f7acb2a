#pragma once
// The framework's view managers in start-up: the language, the camera, the sound object and the
// settings, plus the component types their prefabs name.

#include <string>

// Registers SoundMgr and SettingsMgr.Init with the creation of Launch, LanguageMgr.Init (start-up row 1),
// CameraViewMgr.Init (row 6) and CameraViewMgr.Update (its frame slot). A non-empty `langCode` (the --lang
// flag) switches to that language right after LanguageMgr.Init. Also connects the event system to the
// world's colliders (Tallow::WorldRaycaster).
void RegisterFrameworkViewLayer(const std::string& langCode = {});
// Registers LangProxy, MainSound, SoundMgr, the input helpers and the scene proxies by name.
void RegisterFrameworkViewComponents();
