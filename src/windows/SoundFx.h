#pragma once
// SoundFx: the game's short sound effects, played through SoundMgr on the events they mark: a tap on a
// button, a unit landing on a build, a part (or facility level) complete, the world complete, a boost
// starting. SoundMgr's cool-down keeps a burst of landings to one sound per tenth of a second, and the
// player's "Sound" switch silences them all. A piece bouncing into place plays from its view.

#include "framework/base/Singleton.h"
#include "framework/msg/MsgArgs.h"

class SoundFx : public Singleton<SoundFx> {
public:
    static constexpr const char* kTap = "sfx_tap";
    static constexpr const char* kLand = "sfx_land";
    static constexpr const char* kPartComplete = "sfx_part_complete";
    static constexpr const char* kWorldComplete = "sfx_world_complete";
    static constexpr const char* kBoost = "sfx_boost";

    // At the start of play: listens from now on (the loading of saved progress stays silent).
    void Init();
    static void Play(const char* name);

private:
    friend class Singleton<SoundFx>;
    SoundFx() = default;
    ~SoundFx() override;

    void OnBuildCurrencyChange(const MsgArgs& args);
    void OnCheckBuildEnd(const MsgArgs& args);
    void OnAdRewardUse(const MsgArgs& args);
    static bool WorldComplete();

    bool listening_ = false;
    int completeWorld_ = 0;  // the world whose completion has sounded (or was complete at the start)
};
