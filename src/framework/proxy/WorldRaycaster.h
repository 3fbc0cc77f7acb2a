#pragma once
// WorldRaycaster: lets the event system see the world's colliders under the UI, so that taps passed on
// by the main window's touch area (and taps where no UI is) reach 3D objects such as the reward figures.

namespace Tallow {

class WorldRaycaster {
public:
    // Installs the main camera's ray against every enabled collider as the event system's world ray caster.
    static void Connect();
    // Removes it again.
    static void Disconnect();
};

}  // namespace Tallow
