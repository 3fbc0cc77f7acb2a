#pragma once
// ADRewardMgr: the four timed ad offers (manager, extra worker, resources package, fly bag), one
// ADRewardInfo each, advanced every frame of play unless a tutorial step is running.

#include <map>
#include <memory>

#include "ads/ADRewardInfo.h"
#include "framework/base/Singleton.h"
#include "framework/msg/MsgArgs.h"

class ADRewardMgr : public Singleton<ADRewardMgr> {
public:
    // Start-up: the four offers, then any boost that was running when the game last stopped.
    void Init();
    // Adds an offer unless the type has one.
    void AddTimeReward(ADRewardType type, int32_t showTime, int32_t rewardTime);
    // Null for a type without a timed offer.
    ADRewardInfo* GetInfo(ADRewardType type) const;
    // One frame of `dt` seconds of play.
    void Update(float dt);
    // Skips the wait of that offer (developer panel).
    void ToMaxTime(ADRewardType type);
    // The move to the next world: the manager and extra worker boosts end; the others carry on.
    void Clear();

    void OnTrySaveData(const MsgArgs& args);

    std::map<ADRewardType, std::unique_ptr<ADRewardInfo>> infoDic;

private:
    friend class Singleton<ADRewardMgr>;
    ADRewardMgr() = default;
    ~ADRewardMgr() override;

    // Boosts read back from the save, told to the workers and windows on the first frame of play, once
    // they are listening.
    std::vector<ADRewardType> restored_;
    bool hasInit_ = false;
};
