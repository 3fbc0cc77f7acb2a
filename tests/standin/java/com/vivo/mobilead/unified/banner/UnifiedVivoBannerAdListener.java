package com.vivo.mobilead.unified.banner;

public interface UnifiedVivoBannerAdListener {
    void onAdShow();

    void onAdFailed(com.vivo.mobilead.model.VivoAdError error);

    void onAdReady(android.view.View view);

    void onAdClick();

    void onAdClose();
}
