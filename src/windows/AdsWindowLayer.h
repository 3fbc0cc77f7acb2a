#pragma once
// The ads window's part of the windows' registration: the window component and the offline offer's
// window.

void RegisterAdsWindowComponents();
void RegisterAdsWindowLayer();
