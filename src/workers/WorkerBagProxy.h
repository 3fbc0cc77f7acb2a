#pragma once
// WorkerBagProxy: a worker's bag: how many units it carries, of which material, and their visible stack
// in the hand or on the flying platform.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "model/ModelEnums.h"

class WorkerView;
class FlyPlatformViewProxy;

class WorkerBagProxy {
public:
    explicit WorkerBagProxy(WorkerView* view);
    ~WorkerBagProxy();
    WorkerBagProxy(const WorkerBagProxy&) = delete;
    WorkerBagProxy& operator=(const WorkerBagProxy&) = delete;
    // Ten units, twice that in fly mode.
    int GetBagNumMax() const;
    void AddBag(int num, EnumCurrencyType material);
    void ClearBag();
    void RefreshBagView(EnumCurrencyType material);
    void RefreshBagView() { RefreshBagView(enumCurrencyTypeNow); }
    engine::Vec3 GetBagPos(EnumCurrencyType material, int index) const;
    engine::Vec3 GetBagRot(EnumCurrencyType material) const;
    void SetParent(engine::Transform* item);
    void ShowBagAni();
    engine::Transform* GetLastBag();

    WorkerView* workerView;
    FlyPlatformViewProxy* flyPlatformViewProxy = nullptr;
    int BagNum = 0;
    int BagNumMax = 10;
    std::vector<engine::Ref<engine::Transform>> ListBag;
    bool isTake = false;
    EnumCurrencyType enumCurrencyTypeNow = EnumCurrencyType::None;
    static constexpr float platformMatWidth = 0.14f;
};
