/*
 * Maps method names to crash entry points, two of which save all data.
 */
#include "framework/proxy/CrashCallBack.h"

#include "engine/core/Log.h"
#include "framework/save/LocalSave.h"

void CrashCallBack::Awake() { engine::Log::Info("【CrashCallBack :Try InitCarshCallBack"); }

void CrashCallBack::CarshInitCallBack() { engine::Log::Info("【CrashCallBack :InitCarshCallBack"); }

void CrashCallBack::CarshCallBack() {
    // Saving comes before logging, so the log line shows that SaveAll() returned.
    LocalSave::SaveAll();
    engine::Log::Info("【CrashCallBack :CarshCallBack");
}

void CrashCallBack::CarshHandle() {
    LocalSave::SaveAll();
    engine::Log::Info("【CrashCallBack :CarshHandle");
}

// Names must match exactly, "Carsh" spelling included. "Init" does nothing yet counts as known and
// gives true.
bool CrashCallBack::CallByName(const std::string& method) {
    if (method == "CarshInitCallBack") {
        CarshInitCallBack();
    } else if (method == "CarshCallBack") {
        CarshCallBack();
    } else if (method == "CarshHandle") {
        CarshHandle();
    } else if (method == "Init") {
        Init();
    } else {
        return false;
    }
    return true;
}
