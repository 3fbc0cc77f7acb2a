#pragma once
// FactoryViewMgr: shows the current world. Makes one FactoryView per map on first need and reuses it for
// every world on that map, turns the sky, drives the shown world each frame, passes the model's build
// events to the views, keeps the walkable grid current and switches to the next world.

#include <functional>
#include <map>
#include <memory>

#include "engine/render/Material.h"
#include "engine/routine/Routine.h"
#include "framework/base/Singleton.h"
#include "framework/msg/MsgArgs.h"
#include "world/FactoryView.h"

class FactoryInfo;

class FactoryViewMgr : public Singleton<FactoryViewMgr> {
public:
    // InitWorld, InitMsg, Scan.
    void Init();
    void InitWorld();
    void InitMsg();
    // The shown world's facilities and ship, then the sky.
    void Update();

    // The shared "under construction" material (a plain hologram when the asset is missing).
    const std::shared_ptr<engine::Material>& matUp();
    // A private copy of "SkyBox_0{ID}"; none when the asset is missing.
    std::shared_ptr<engine::Material> GetSkyMat(int ID);
    // The view of `factoryInfo`'s map bound to it; nothing when it is the world passed last time, or when
    // the map's world asset is missing.
    FactoryView* CreateView(FactoryInfo* factoryInfo, int factoryID, const std::function<void()>& action);
    void NextFactor();
    // (Re)starts the full rescan; it runs once start-up has finished.
    void Scan();
    // Sky number of a world: 1 for odd worlds, 2 for even ones.
    static int SkyNumber(int worldID);
    void UpdateSky() const;
    // A rescan is waiting or running.
    bool IsScanPending() const;
    int scansDone = 0;

    void OnShowBuildUI(const MsgArgs& args);
    void OnCheckBuildStart(const MsgArgs& args);
    void OnCheckBuildEnd(const MsgArgs& args);
    void OnWaitBuildTimeChange(const MsgArgs& args);
    void OnBuildCurrencyChange(const MsgArgs& args);
    void OnRefreshResourcesCount(const MsgArgs& args);
    void RefreshBuildStateView(const MsgArgs& args);
    void RefreshNextSchedule(const MsgArgs& args);
    void OnScan(const MsgArgs& args);
    void OnNextWorld(const MsgArgs& args);
    void OnRefreshFacilityView(const MsgArgs& args);
    void OnRefreshBuildingView(const MsgArgs& args);
    void OnRefreshBuildUI(const MsgArgs& args);

    FactoryView* currentFactoryView = nullptr;
    std::map<int, std::unique_ptr<FactoryView>> factoryViewDic;
    FactoryInfo* lastFactoryInfo = nullptr;
    std::shared_ptr<engine::Material> m_MatUp;
    bool inChange = false;
    std::map<int, std::shared_ptr<engine::Material>> DicSkyMat;
    float rotationSpeed = 0.3f;
    float exposureSpeed = 0.1f;
    float minExposure = 0.6f;
    float maxExposure = 1.4f;
    engine::Routine coScan;

private:
    friend class Singleton<FactoryViewMgr>;
    FactoryViewMgr() = default;
    engine::Routine ScanRoutine();
};
