#pragma once
// IWorldCrew: what the world views ask of the workers above them: the crew put away when a world is left
// and hired again for the next one, and the cargo ship that each world view runs.

#include "framework/service/Service.h"

class FactoryView;

class IWorldCrew {
public:
    virtual ~IWorldCrew() = default;
    // WorkerMgr.Recycle(): every worker and reward figure leaves the world that is left.
    virtual void Recycle() = 0;
    // WorkerMgr.ReSet(): the new world's crew, one more than its portal's level.
    virtual void ReSet() = 0;
    // The ship run of `view` (FighterCtrl): made on first use, updated each frame, cleared when the world
    // is left.
    virtual void ShipSetData(FactoryView& view) = 0;
    virtual void ShipUpdate(FactoryView& view) = 0;
    virtual void ShipClearData(FactoryView& view) = 0;
};

// Unbound: a world without workers or ship.
class NullWorldCrew final : public IWorldCrew {
public:
    void Recycle() override { log_.Reached("no workers to put away"); }
    void ReSet() override { log_.Reached("no workers are hired"); }
    void ShipSetData(FactoryView&) override { log_.Reached("no ship flies"); }
    void ShipUpdate(FactoryView&) override { log_.Reached("no ship flies"); }
    void ShipClearData(FactoryView&) override { log_.Reached("no ship flies"); }

private:
    NullServiceLog log_{"The world's crew"};
};

using WorldCrew = Service<IWorldCrew, NullWorldCrew>;
