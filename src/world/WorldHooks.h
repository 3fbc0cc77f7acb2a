#pragma once
// WorldHooks: the calls the world views make into managers of layers that sit above them or have not
// landed yet (workers, ad boosts, the ship run, the main window, the tutorial). Each layer fills its
// hooks at boot; an empty hook does nothing.

#include <functional>

class FactoryView;

struct WorldHooks {
    std::function<void()> workerRecycle;  // WorkerMgr.Recycle()
    std::function<void()> workerReSet;    // WorkerMgr.ReSet()
    std::function<void()> adRewardClear;  // ADRewardMgr.Clear()
    // MainWindow: opened and reset after a world switch.
    std::function<void()> openMainWindow;
    // The ship run of one world view (FighterCtrl): made on first use, updated each frame, cleared when
    // the world is left.
    std::function<void(FactoryView&)> fighterSetData;
    std::function<void(FactoryView&)> fighterUpdate;
    std::function<void(FactoryView&)> fighterClearData;
    // Tutorial: the feature step is running; the lift has finished unloading (FollowUp).
    std::function<bool()> isInFeature;
    std::function<void()> checkFeatureNextFollowUp;

    static WorldHooks& Get();
    static void Clear();
};
