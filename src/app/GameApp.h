#pragma once
// GameApp: boots the game (log, data folder, save store, assets, component types, the start scene with
// Launch) and runs its frames. The executable and the test harness share it.

#include <functional>
#include <string>

#include "app/GameOptions.h"

class GameApp {
public:
    // The scene the game starts with.
    static constexpr const char* kStartScene = "Scene/Main";

    // False (with the reason logged) when the game cannot start at all.
    // `wire` runs right after the layers registered and the services were bound, before the start scene
    // loads (tests use it to stand in for managers and services).
    bool Boot(const GameOptions& options, const std::function<void()>& wire = {});
    // One frame; `realDelta` is ignored when a fixed delta is set.
    void Frame(float realDelta);
    // Runs headless until the frame or time budget of the options is spent; returns the exit code.
    int RunHeadless();
    // Quit notification, final flush, store closed.
    void Shutdown();

    const std::string& dataDir() const { return dataDir_; }
    const std::string& assetsDir() const { return assetsDir_; }
    int64_t framesRun() const { return framesRun_; }
    // True once start-up has switched to the main state (the loading window is done).
    bool reachedMainState() const { return mainState_; }

    // --export-save / --import-save: works on the save in the data folder without starting the game;
    // returns the exit code (errors as one line on stderr).
    static int RunSaveTool(const GameOptions& options);
    // --headless: the whole game with nothing drawn or heard, booted, run and shut down; returns the exit
    // code. It loads no window, drawing or sound library and opens no font.
    static int RunHeadlessGame(const GameOptions& options);

    // Tears down everything the game keeps in process-wide state: scene, routines, tweens, listeners,
    // bound services, singletons, the store. Tests call this between cases.
    static void ResetProcessState();

    // Folder search for the assets: the option, next to the executable, then the source tree.
    static std::string FindAssets(const std::string& requested);
    static std::string DefaultDataDir();

private:
    // --world N: start-up makes world N current right after the worlds are read.
    static void StartOnWorld(int world);

    GameOptions options_;
    std::string dataDir_;
    std::string assetsDir_;
    int64_t framesRun_ = 0;
    bool booted_ = false;
    bool mainState_ = false;
};
