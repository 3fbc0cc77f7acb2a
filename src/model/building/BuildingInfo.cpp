/*
 * Builds one world's buildings and parts from the reference tables, then answers what is complete,
 * what can be queued and which grade the world has reached. The constructor loads the grade,
 * creates the objects, restores the queue and derives the filtered lists. Later, Update advances
 * the parts and the queue, and CheckBuildEnd takes a finished part out of the queue and tests
 * whether the grade rises. Completion is read from the parts' own state through IsMax, so no
 * separate tally has to be kept in step.
 */
#include "model/building/BuildingInfo.h"

#include "engine/core/Log.h"
#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"
#include "model/ModelSaveKeys.h"
#include "model/factory/FactoryInfo.h"
#include "model/refdata/RefBuildingData.h"
#include "model/refdata/RefBuildingItemData.h"

namespace K = SaveKeys::BuildingInfo;

BuildingInfo::BuildingInfo(FactoryInfo* factoryInfo)
    : ScheduleList(factoryInfo, K::RecordListKey(factoryInfo->WorldID), K::BuildIdKey(factoryInfo->WorldID),
                   K::LeftTimeKey(factoryInfo->WorldID)),
      factoryInfo(factoryInfo) {
    // The grade has to be known before the calls below, because RefreshUsefulData filters by it
    // and CheckGrade compares against it.
    m_Grade = LocalSave::GetInt(K::GradeKey(factoryInfo->WorldID), 0);
    if (m_Grade < 0) {
        engine::Log::Error("Saved building grade " + std::to_string(m_Grade) + " is negative; using 0");
        m_Grade = 0;
    }
    // Comes before the other two calls, since both walk the buildings and parts created here.
    InitData();
    RefreshUsefulData();
    CheckGrade();
}

BuildingInfo::~BuildingInfo() = default;

std::string BuildingInfo::GetSaveKey(const std::string& key) const {
    return SaveKeys::WorldKey(key, factoryInfo->WorldID);
}

void BuildingInfo::SetGrade(int32_t value) {
    m_Grade = value;
    LocalSave::SetInt(K::GradeKey(factoryInfo->WorldID), value);
}

void BuildingInfo::InitData() {
    const int32_t factoryId = factoryInfo->FactoryID;
    for (const auto& [index, row] : RefBuildingData::cacheMap) {
        // Table rows are matched by FactoryID, whereas the save keys are built from the factory's
        // WorldID.
        if (row->WorldID != factoryId) continue;
        if (BuildingDataDic.Contains(row->BuildingType)) {
            engine::Log::Error("buildingdata: map " + std::to_string(factoryId) + " has a second " +
                               EnumName(row->BuildingType) + " row (Index " + std::to_string(index) +
                               "); the first is used");
            continue;
        }
        // The owned vectors hold the objects; the dictionaries and lists keep plain pointers to
        // them. Because each object sits behind a unique_ptr, those pointers stay valid when the
        // vector grows.
        ownedBuildings_.push_back(std::make_unique<BuildingData>(row.get(), this));
        BuildingData* building = ownedBuildings_.back().get();
        BuildingDataDic.Set(row->BuildingType, building);
        BuildingDataList.push_back(building);
    }
    // A second pass, because a part is attached to its building through BuildingDataDic, which the
    // first loop has to fill completely.
    for (const auto& [index, row] : RefBuildingItemData::cacheMap) {
        if (row->WorldID != factoryId) continue;
        BuildingData** building = BuildingDataDic.Find(row->BuildingType);
        if (!building) {
            engine::Log::Error("buildingitemdata: part " + EnumName(row->BuildingUnlockedItem) + " (Index " +
                               std::to_string(index) + ") has no " + EnumName(row->BuildingType) +
                               " building on map " + std::to_string(factoryId) + "; left out");
            continue;
        }
        BuildingListData[row->BuildingType].push_back(row->BuildingUnlockedItem);
        ownedParts_.push_back(std::make_unique<BuildingItemData>(*building, row.get()));
        BuildingItemData* part = ownedParts_.back().get();
        BuildingItemDataDic.Set(row->BuildingUnlockedItem, part);
        BuildingItemDataList.push_back(part);
        // Taken before the push, so it is the part's position within its building: the first gets
        // 0, the next 1. BuildingItemData::IsCanBuild uses ItemID - 1 to find the part's
        // predecessor.
        part->ItemID = static_cast<int32_t>((*building)->buildingItemDatas.size());
        (*building)->buildingItemDatas.push_back(part);
        byBuildItem_[part->BuildItemData.get()] = part;
        byIndex_[row->Index] = part;
    }
    // The queue is saved as row indices, and the lookup passed here reads byIndex_, so this must
    // follow the loop that fills it. An index without a part on this map yields null.
    RestoreSchedule([this](int32_t index) { return GetBuildingDataByID(index); },
                    [](const BuildingItemData* part) { return part->IsMax(); });
}

void BuildingInfo::Update(float dt) {
    for (BuildingItemData* part : BuildingItemDataList) part->BuildItemData->Update(dt);
    UpdateQueueInfos(dt);
}

void BuildingInfo::CheckBuildEnd(::BuildItemData* buildItemData) {
    // Facility builds are turned away here; only a build item of the Building type can belong to a
    // part of this class.
    if (!buildItemData || buildItemData->BuildType != ::BuildType::Building) return;
    BuildingItemData* part = GetBuildingDataFromBuildItem(buildItemData);
    if (!part || !part->IsMax()) return;
    // BuildComplete removes the part from the queue and sends its messages before the grade is
    // tested, so its listeners are told before any rise caused by this call.
    part->BuildComplete();
    CheckGrade();
}

BuildingItemData* BuildingInfo::GetBuildingDataFromBuildItem(const ::BuildItemData* buildItemData) const {
    auto it = byBuildItem_.find(buildItemData);
    return it == byBuildItem_.end() ? nullptr : it->second;
}

BuildingItemData* BuildingInfo::GetBuildingDataByID(int32_t index) const {
    auto it = byIndex_.find(index);
    return it == byIndex_.end() ? nullptr : it->second;
}

BuildingData* BuildingInfo::GetBuildingData(BuildingType type) const {
    BuildingData* const* building = BuildingDataDic.Find(type);
    return building ? *building : nullptr;
}

bool BuildingInfo::IsBuildingTypeUnLockAll(BuildingType buildingType, bool isUseInfrastructure) const {
    const BuildingData* building = GetBuildingData(buildingType);
    if (!building) return true;
    for (const BuildingItemData* part : building->buildingItemDatas) {
        // With the flag set, equipment is skipped. A building without structural parts therefore
        // counts as complete, and its equipment does not wait for anything structural.
        if (isUseInfrastructure && !part->RefData->IsInfrastructure) continue;
        if (!part->IsMax()) return false;
    }
    return true;
}

float BuildingInfo::GetBuildProgress() const {
    if (BuildingItemDataList.empty()) return 1.0f;
    size_t done = 0;
    for (const BuildingItemData* part : BuildingItemDataList)
        if (part->IsMax()) ++done;
    // With 3 of 8 parts complete this is 0.375; the casts keep the division from truncating to 0.
    return static_cast<float>(done) / static_cast<float>(BuildingItemDataList.size());
}

bool BuildingInfo::IsUnlockAll() const {
    for (const BuildingItemData* part : BuildingItemDataList)
        if (!part->IsMax()) return false;
    return true;
}

bool BuildingInfo::IsCanBuild(BuildingItemData* part) const {
    // Adds two conditions to the part's own check: it must not be queued already, and the world
    // must have reached its building's grade. A null part gives false.
    return part && part->IsCanBuild() && !IsInSchedule(part) &&
           m_Grade >= part->buildingData->config->BuildingGrade;
}

bool BuildingInfo::CanBuild() const {
    for (BuildingItemData* part : BuildingItemDataList)
        if (IsCanBuild(part)) return true;
    return false;
}

bool BuildingInfo::IsBuilding() const {
    for (const BuildingItemData* part : BuildingItemDataList) {
        // A part waiting for its build to finish still counts as being built; one that is queued
        // but still in the Lock state does not.
        BuildingState state = part->BuildItemData->State();
        if (state == BuildingState::Building || state == BuildingState::WaitBuildOver) return true;
    }
    return false;
}

void BuildingInfo::RefreshUsefulData() {
    BuildingDataListUseful.clear();
    BuildingItemDataListUseful.clear();
    // Only the vectors are emptied and the keys stay. An empty entry can thus mean a building with
    // no unfinished part left, so test the list rather than the presence of the key.
    for (auto& [building, parts] : BuildingItemDataDicUseful) parts.clear();
    for (BuildingData* building : BuildingDataList) {
        // Buildings up to and including the current grade are offered: at grade 2, those of grades
        // 0, 1 and 2 pass and one of grade 3 is skipped. The lists are a snapshot and do not
        // follow later changes until this runs again.
        if (building->config->BuildingGrade > m_Grade) continue;
        BuildingDataListUseful.push_back(building);
        std::vector<BuildingItemData*>& parts = BuildingItemDataDicUseful[building];
        for (BuildingItemData* part : building->buildingItemDatas) {
            if (part->IsMax()) continue;
            BuildingItemDataListUseful.push_back(part);
            parts.push_back(part);
        }
    }
}

void BuildingInfo::CheckGrade() {
    for (const BuildingData* building : BuildingDataList) {
        // Only buildings of exactly the current grade can hold it back, and of those only
        // structural parts; unfinished equipment does not matter. A grade without any building
        // passes as well.
        if (building->config->BuildingGrade != m_Grade) continue;
        for (const BuildingItemData* part : building->buildingItemDatas)
            if (part->RefData->IsInfrastructure && !part->IsMax()) return;
    }
    // One step per call: from grade 2 this goes to 3 and saves it, without testing grade 3 in the
    // same call.
    SetGrade(m_Grade + 1);
}

void BuildingInfo::CompleteForDeveloper(BuildingItemData* part) {
    // The part is completed before the messages go out, because CheckBuildEnd ignores a part whose
    // IsMax is still false.
    part->BuildAll();
    Send::SendMsg(SendType::RefreshBuildingView, {MsgArg(part->RefData->BuildingUnlockedItem)});
    Send::SendMsg(SendType::CheckBuildEnd, {MsgArg(part->BuildItemData.get())});
}

void BuildingInfo::UnLockFirst() {
    for (auto& [id, part] : BuildingItemDataDic) {
        if (part->IsMax()) continue;
        CompleteForDeveloper(part);
        // Finished parts are skipped, so each call completes at most one part, the first
        // unfinished one in dictionary order.
        break;
    }
    CheckGrade();
}

void BuildingInfo::UnLockAll() {
    for (auto& [id, part] : BuildingItemDataDic)
        if (!part->IsMax()) CompleteForDeveloper(part);
    CheckGrade();
}
