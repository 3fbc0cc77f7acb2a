#pragma once
// The ad layer's registration: the boosts and the ad manager in their start-up row and frame slots, the
// offline offer, and the world views' call to end the boosts of a world that is left.

#include <string>

// The app calls this at boot, with the other layers.
void RegisterAdsLayer();
// --ads: "instant" (every video succeeds at once), "simulate" (a stand-in video on screen) or "off" (no
// videos). False for any other text.
bool SetAdsVideoMode(const std::string& mode);
