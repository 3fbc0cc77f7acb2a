package com.vivo.mobilead.unified.nativead;

public interface UnifiedVivoNativeExpressAdListener {
    void onAdReady(VivoNativeExpressView view);

    void onAdFailed(com.vivo.mobilead.model.VivoAdError error);

    void onAdClick(VivoNativeExpressView view);

    void onAdShow(VivoNativeExpressView view);

    void onAdClose(VivoNativeExpressView view);
}
