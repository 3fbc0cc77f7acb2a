#pragma once
// SendType: the kinds of message carried by the bus. The values are fixed: they appear in logs and must
// never be renumbered.

#include <cstdint>
#include <string_view>

enum class SendType : int32_t {
    TimeUpdate = 1,
    LoadingProgress = 2,
    LangChange = 3,
    Scan = 4,
    ScheduleChange = 5,
    TrySaveData = 6,
    ShowBuildUI = 7,
    CheckBuildStart = 8,
    CheckBuildEnd = 9,
    WaitBuildTimeChange = 10,
    BuildCurrencyChange = 11,
    FacilityLevelChange = 12,
    RefreshBuildStateView = 13,
    RefreshResourcesCount = 14,
    ADRewardShow = 15,
    ADRewardStateChange = 16,
    AdRewardHide = 17,
    AdRewardUse = 18,
    ADRewardShowBtn = 19,
    WorkerRefreshSpeed = 20,
    RefreshMainNew = 21,
    RefreshAgent = 22,
    ShowTip = 23,
    NextWorld = 24,
    RefreshFacilityView = 25,
    RefreshBuildingView = 26,
    FocusOn = 27,
    // 28 to 38 are reserved: no member, no sender, no handler.
    UseItemChange = 39,
    UnLockItemSuccess = 40,
    ShowEnterShopTeach = 41,
    HideTeachEnterResource = 42,
    ShowTopClose = 43,
    RefreshTutorial = 44,
    RefreshBuildUI = 45,
    RefreshBuildProgress = 46,
    RefreshNextSchedule = 47,
    RefreshScheduleUIView = 48,
    LoadPart1Complete = 49,
    ShareRewardCountChange = 50,
    RefreshShareTime = 51,
    RefreshShareWindow = 52,
    SoundChange = 53,
    // OfflineMgr on return after enough time away: 0: float, the seconds away (whole seconds, at most
    // OfflineMgr.maxOffTime). The ads window offers the offline reward.
    ShowOfflineReward = 54,
};

// The member name ("ShowBuildUI"); "Reserved" for 28 to 38 and "Unknown" for anything else.
const char* SendTypeName(SendType type);
// 1 to 54, the reserved values included.
bool IsValidSendType(int32_t value);
// 28 to 38: valid values that no member names.
bool IsReservedSendType(int32_t value);
// The member of that exact name; false for anything else (the reserved values have no name).
bool ParseSendType(std::string_view name, SendType& out);
