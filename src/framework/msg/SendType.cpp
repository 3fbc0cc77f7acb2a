/*
 * Translates message values to names and back through one constant table. Value to name is
 * computed as an index, so row order matters; name to value is a linear search. The range
 * constants, the enumeration and the table have to change together.
 */
#include "framework/msg/SendType.h"

namespace {

struct NameRow {
    SendType type;
    const char* name;
};

// Row position carries meaning: rows follow ascending value with no row for a reserved one. The 27
// rows for 1 to 27 come first, then 16 rows for 39 to 54. A row inserted out of order would make
// SendTypeName() return the wrong name, while ParseSendType() would still work.
constexpr NameRow kNames[] = {
    {SendType::TimeUpdate, "TimeUpdate"},
    {SendType::LoadingProgress, "LoadingProgress"},
    {SendType::LangChange, "LangChange"},
    {SendType::Scan, "Scan"},
    {SendType::ScheduleChange, "ScheduleChange"},
    {SendType::TrySaveData, "TrySaveData"},
    {SendType::ShowBuildUI, "ShowBuildUI"},
    {SendType::CheckBuildStart, "CheckBuildStart"},
    {SendType::CheckBuildEnd, "CheckBuildEnd"},
    {SendType::WaitBuildTimeChange, "WaitBuildTimeChange"},
    {SendType::BuildCurrencyChange, "BuildCurrencyChange"},
    {SendType::FacilityLevelChange, "FacilityLevelChange"},
    {SendType::RefreshBuildStateView, "RefreshBuildStateView"},
    {SendType::RefreshResourcesCount, "RefreshResourcesCount"},
    {SendType::ADRewardShow, "ADRewardShow"},
    {SendType::ADRewardStateChange, "ADRewardStateChange"},
    {SendType::AdRewardHide, "AdRewardHide"},
    {SendType::AdRewardUse, "AdRewardUse"},
    {SendType::ADRewardShowBtn, "ADRewardShowBtn"},
    {SendType::WorkerRefreshSpeed, "WorkerRefreshSpeed"},
    {SendType::RefreshMainNew, "RefreshMainNew"},
    {SendType::RefreshAgent, "RefreshAgent"},
    {SendType::ShowTip, "ShowTip"},
    {SendType::NextWorld, "NextWorld"},
    {SendType::RefreshFacilityView, "RefreshFacilityView"},
    {SendType::RefreshBuildingView, "RefreshBuildingView"},
    {SendType::FocusOn, "FocusOn"},
    {SendType::UseItemChange, "UseItemChange"},
    {SendType::UnLockItemSuccess, "UnLockItemSuccess"},
    {SendType::ShowEnterShopTeach, "ShowEnterShopTeach"},
    {SendType::HideTeachEnterResource, "HideTeachEnterResource"},
    {SendType::ShowTopClose, "ShowTopClose"},
    {SendType::RefreshTutorial, "RefreshTutorial"},
    {SendType::RefreshBuildUI, "RefreshBuildUI"},
    {SendType::RefreshBuildProgress, "RefreshBuildProgress"},
    {SendType::RefreshNextSchedule, "RefreshNextSchedule"},
    {SendType::RefreshScheduleUIView, "RefreshScheduleUIView"},
    {SendType::LoadPart1Complete, "LoadPart1Complete"},
    {SendType::ShareRewardCountChange, "ShareRewardCountChange"},
    {SendType::RefreshShareTime, "RefreshShareTime"},
    {SendType::RefreshShareWindow, "RefreshShareWindow"},
    {SendType::SoundChange, "SoundChange"},
    {SendType::ShowOfflineReward, "ShowOfflineReward"},
};

constexpr int32_t kFirst = 1;
// Raising this without adding a row at the end of kNames would let NameIndex() point past the
// table.
constexpr int32_t kLast = 54;
constexpr int32_t kFirstReserved = 28;
constexpr int32_t kLastReserved = 38;

// Index into kNames of a named value; the table is in value order with one gap for the reserved ones.
int NameIndex(int32_t value) {
    if (!IsValidSendType(value) || IsReservedSendType(value)) return -1;
    // Below the gap only the base of 1 is removed, so 27 gives index 26. Above it the 11 reserved
    // values go too: 39 - 1 - 11 = 27, the very next row, and 54 gives 42, the last one.
    return value < kFirstReserved ? value - kFirst : value - kFirst - (kLastReserved - kFirstReserved + 1);
}

}  // namespace

const char* SendTypeName(SendType type) {
    const int32_t value = static_cast<int32_t>(type);
    // Tested first because NameIndex() returns -1 for reserved and out-of-range values alike,
    // which would turn "Reserved" into "Unknown".
    if (IsReservedSendType(value)) return "Reserved";
    const int index = NameIndex(value);
    return index < 0 ? "Unknown" : kNames[index].name;
}

bool IsValidSendType(int32_t value) { return value >= kFirst && value <= kLast; }

bool IsReservedSendType(int32_t value) { return value >= kFirstReserved && value <= kLastReserved; }

// The comparison is case-sensitive, and the members mix "AD" and "Ad": "AdRewardHide" is found,
// "ADRewardHide" is not. On failure out keeps its former value.
bool ParseSendType(std::string_view name, SendType& out) {
    for (const NameRow& row : kNames) {
        if (name == row.name) {
            out = row.type;
            return true;
        }
    }
    return false;
}
