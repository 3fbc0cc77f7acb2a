#pragma once
// The ads window's and reward panel's part of the windows' registration: the window component, the hooks
// the other windows and the boosts call, and the offline offer's window.

void RegisterAdsWindowComponents();
void RegisterAdsWindowLayer();
