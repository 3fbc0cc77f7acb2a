#pragma once
// The ad layer's registration: the boosts and the ad manager in their start-up row and frame slots.

// The app calls this at boot, with the other layers.
void RegisterAdsLayer();
