#pragma once
// FactoryInfo: one world: its buildings, its facilities, its build-id counter and the choice of the
// current build, the single queued item the workers supply.

#include <cstdint>
#include <memory>
#include <string>

#include "model/ModelSaveKeys.h"

class BuildingInfo;
class FacilityInfo;
class IBuildData;

class FactoryInfo {
public:
    static constexpr const char* ISUNLOCK_KEY = SaveKeys::FactoryInfo::ISUNLOCK_KEY;

    // Builds the buildings (restoring their queue), then the facilities (restoring theirs), reads the
    // unlock flag; world 1 unlocks at once.
    FactoryInfo(int32_t WorldID, int32_t FactoryID);
    ~FactoryInfo();
    FactoryInfo(const FactoryInfo&) = delete;
    FactoryInfo& operator=(const FactoryInfo&) = delete;

    // Buildings, then facilities: finishing waits and queue slots, `dt` seconds on.
    void Update(float dt);
    // The oldest queued item of this world (facilities win ties); a newly chosen one that is not
    // waiting out its build time becomes Building and RefreshBuildUI is sent. Cheap when nothing changed.
    IBuildData* GetBuildData();
    // First unlock of the world: stored, and reported as the analytics event "UnlockWorld".
    void UnLockWorld();
    // "{key}_FactoryInfo_{world}".
    std::string GetSaveKey(const std::string& key) const;

    bool IsUnlock() const { return m_isUnlock; }
    void SetIsUnlock(bool value);

    int32_t WorldID;
    int32_t FactoryID;
    std::unique_ptr<BuildingInfo> buildingInfo;
    std::unique_ptr<FacilityInfo> facilityInfo;
    // The next build id to hand out.
    int32_t BuildID = 0;
    IBuildData* curBuildData = nullptr;

private:
    bool m_isUnlock = false;
};
