#pragma once
// IOfferWindow: what the timed offers ask of the ads window above them: whether it is open on an offer,
// which then waits for it before it runs out.

#include "framework/service/Service.h"
#include "model/ADRewardType.h"

class IOfferWindow {
public:
    virtual ~IOfferWindow() = default;
    // AdsWindow: open and showing the panel of `type`.
    virtual bool IsShowing(ADRewardType type) const = 0;
};

// Unbound: no ads window, so nothing holds an offer.
class NullOfferWindow final : public IOfferWindow {
public:
    bool IsShowing(ADRewardType) const override {
        log_.Reached("offers run out as if no window showed them");
        return false;
    }

private:
    NullServiceLog log_{"The ads window"};
};

using OfferWindow = Service<IOfferWindow, NullOfferWindow>;
