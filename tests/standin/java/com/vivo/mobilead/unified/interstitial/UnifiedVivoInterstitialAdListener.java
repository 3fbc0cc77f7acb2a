package com.vivo.mobilead.unified.interstitial;

public interface UnifiedVivoInterstitialAdListener {
    void onAdReady();

    void onAdFailed(com.vivo.mobilead.model.VivoAdError error);

    void onAdClick();

    void onAdShow();

    void onAdClose();
}
