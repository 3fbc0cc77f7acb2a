package com.vivo.mobilead.unified.reward;

public interface UnifiedVivoRewardVideoAdListener {
    void onAdReady();

    void onAdFailed(com.vivo.mobilead.model.VivoAdError error);

    void onAdClick();

    void onAdShow();

    void onAdClose();

    void onRewardVerify();
}
