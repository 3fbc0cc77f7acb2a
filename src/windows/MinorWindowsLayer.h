#pragma once
// The small windows, the guide, the developer panel and the first-start tutorial: their component types
// and their start-up calls. `cheats` is the developer flag (--cheats) that lets the emblem open the panel.
void RegisterMinorWindows(bool cheats = false);

// Tells the player once the UI is up when the save came back from a backup or cannot be written, and
// again whenever that changes. Call every frame.
void ShowSaveNotices();
