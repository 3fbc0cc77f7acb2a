#pragma once
// WorkerMgr: every worker of the running game. It keeps the current world at its worker count (one more
// than the portal's level), reuses hidden workers across world changes, presents a worker the portal
// adds, holds the speed factor and fly mode every worker reads, and drives the active workers each frame.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "framework/base/Singleton.h"
#include "framework/msg/MsgArgs.h"
#include "model/ADRewardType.h"
#include "workers/WorkerRewardViews.h"
#include "workers/WorkerView.h"

class WorkerMgr : public Singleton<WorkerMgr> {
public:
    void Init();
    void InitMsg();
    int GetCanUseViewCount() const;
    void InitWorker(bool showAnim);
    void CreateWorker(const std::string& workerName, const engine::Vec3& spawnPos, bool showAnim);
    void ReSet();
    void Recycle();
    void Update();
    void UseFly(bool value);
    void CreateRewardWorker();
    void CreateRewardManager();

    void OnAdRewardUse(const MsgArgs& args);
    void OnADRewardShow(const MsgArgs& args);
    void OnAdRewardHide(const MsgArgs& args);
    void OnFacilityLevelChange(const MsgArgs& args);
    void OnWorkerRefreshSpeed(const MsgArgs& args);
    // Quitting: every unit a worker carries or has in the air is settled (back at its store, or landed
    // where it was flying), and the machines give back the input they hold, so the last save has them all.
    void HandBackOnQuit();

    int index = 10;
    std::vector<std::unique_ptr<WorkerView>> itemViewList;
    std::unique_ptr<WorkerRewardView> rewardWorker;
    std::unique_ptr<ManagerRewardView> rewardManager;
    float MoveSpeedRate = 1.0f;
    static inline bool IsUseFly = false;
    // Frames until a portal level-up tops the world up (-1: none due).
    int pendingInitWorker = -1;

private:
    friend class Singleton<WorkerMgr>;
    WorkerMgr() = default;
    ~WorkerMgr() override;
    int PortalLevel() const;
    int quitListener_ = 0;
};
