#pragma once
// IAdOffers: what the world and the workers ask of the timed ad offers, which sit above them: an offer's
// state (the reward figures wait for it), its ads window (a tapped figure opens it), and the end of the
// boosts of a world that is left.

#include <optional>

#include "framework/service/Service.h"
#include "model/ADRewardType.h"

class IAdOffers {
public:
    virtual ~IAdOffers() = default;
    // ADRewardMgr.GetInfo(type).state; none for a reward without a timed offer.
    virtual std::optional<ADRewardState> OfferState(ADRewardType type) const = 0;
    // AdsWindow.OpenWindow(type) without a success callback.
    virtual void OpenOffer(ADRewardType type) = 0;
    // ADRewardMgr.Clear(): the player moved to the next world.
    virtual void ClearWorldBoosts() = 0;
};

// Unbound: no offer ever shows.
class NullAdOffers final : public IAdOffers {
public:
    std::optional<ADRewardState> OfferState(ADRewardType) const override {
        log_.Reached("no ad offer shows");
        return std::nullopt;
    }
    void OpenOffer(ADRewardType type) override {
        log_.Reached("the offer of " + EnumName(type) + " is not opened");
    }
    void ClearWorldBoosts() override { log_.Reached("no boosts to end"); }

private:
    NullServiceLog log_{"The ad offers"};
};

using AdOffers = Service<IAdOffers, NullAdOffers>;
