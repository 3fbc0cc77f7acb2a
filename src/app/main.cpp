// starwright: the game's executable.

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/WindowedRun.h"
#include "engine/ui/FontLibrary.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    GameOptions options;
    std::string error;
    if (!ParseGameOptions(args, options, error)) {
        std::fprintf(stderr, "starwright: %s\n%s", error.c_str(), GameUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(GameHelp().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(GameVersion().c_str(), stdout);
        return 0;
    }
    if (!options.exportSave.empty() || !options.importSave.empty()) return GameApp::RunSaveTool(options);
    if (options.headless) {
        if (!options.frames && !options.seconds) {
            std::fprintf(stderr, "starwright: --headless needs --frames N or --seconds S\n%s", GameUsage());
            return 2;
        }
        return GameApp::RunHeadlessGame(options);
    }
    // The system's fonts are looked up while the window opens and the tables load; the answer is kept
    // beside the save for the next start (a throwaway --world game keeps nothing).
    std::string fontCache;
    if (!options.world || !options.dataDir.empty())
        fontCache = (options.dataDir.empty() ? GameApp::DefaultDataDir() : options.dataDir) + "/fonts.cache";
    engine::ui::FontLibrary::PrefetchSystemFonts(fontCache);
    return RunWindowed(options);
}
