#pragma once
// OffAdapter: the adapter of --ads off. No advertisement ever shows: every request answers 2 (failed) at
// once and there are no banners. The rest (agreement, exit) behaves as without a vendor SDK.

#include "platform/ads/AdapterBase.h"

class OffAdapter : public AdapterBase {
public:
    void showVideo(AdCallback cb) override { Refuse("video", cb); }
    void showInterstitialAd(AdCallback cb) override { Refuse("interstitial", cb); }
    void showCustomAd(engine::Vec3, engine::Vec2, AdCallback cb) override { Refuse("custom ad", cb); }
    void showBanner() override {}
    void hideBanner() override {}
    bool isBannerOpened() override { return false; }

private:
    static void Refuse(const char* kind, const AdCallback& cb);
};
