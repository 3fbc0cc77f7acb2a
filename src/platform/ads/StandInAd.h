#pragma once
// StandInAd: a desktop card standing in for a vendor's advertisement (interstitial, custom ad, banner),
// clearly labelled as such. Its "Close" button answers 0 (closed, as a vendor's ad answers); taken away
// any other way it answers `goneCode` once, so a strategy waiting on it always goes on.

#include <string>

#include "engine/scene/Component.h"
#include "platform/ads/AdapterBase.h"

class StandInAd : public engine::Component {
public:
    std::string TypeName() const override { return "StandInAd"; }

    // Places the card `name` under `parent` and ties its "Close" button to `cb`. Null (and cb(2, …)) when
    // the card cannot be made.
    static StandInAd* Show(const std::string& name, engine::Transform* parent, AdapterBase::AdCallback cb,
                           const std::string& closedMessage);

    // Answers once and takes the card away.
    void Finish(int code, const std::string& message);
    void OnDestroy() override;

    int goneCode = 0;

private:
    AdapterBase::AdCallback cb_;
    std::string closedMessage_;
};
