/*
 * Logs a tip's key before passing it to the registered handler.
 */
#include "windows/GameUiHooks.h"

#include "engine/core/Log.h"

void GameUiHooks::ShowTip(const std::string& key) const {
    engine::Log::Info("Tip: " + key);
    if (showTip) showTip(key);
}
