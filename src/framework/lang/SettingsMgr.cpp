/*
 * Passes both switches straight to LocalSave, each under its own key; a switch never saved reads
 * as on.
 */
#include "framework/lang/SettingsMgr.h"

#include "framework/save/LocalSave.h"

bool SettingsMgr::OpenMusic() const { return LocalSave::GetBool(MUSIC_KEY, true); }

void SettingsMgr::SetOpenMusic(bool on) { LocalSave::SetBool(MUSIC_KEY, on); }

bool SettingsMgr::OpenSound() const { return LocalSave::GetBool(SOUND_KEY, true); }

void SettingsMgr::SetOpenSound(bool on) { LocalSave::SetBool(SOUND_KEY, on); }
