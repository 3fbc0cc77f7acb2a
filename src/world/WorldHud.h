#pragma once
// IWorldHud: what the world views ask of the windows above them once the player has moved on to the
// next world: the main window again, showing the new world.

#include "framework/service/Service.h"

class IWorldHud {
public:
    virtual ~IWorldHud() = default;
    // Opens and resets the main window after a world switch, and prepares the station window's rows.
    virtual void ShowNewWorld() = 0;
};

// Unbound: no windows to show.
class NullWorldHud final : public IWorldHud {
public:
    void ShowNewWorld() override { log_.Reached("no main window opens on the new world"); }

private:
    NullServiceLog log_{"The world's windows"};
};

using WorldHud = Service<IWorldHud, NullWorldHud>;
