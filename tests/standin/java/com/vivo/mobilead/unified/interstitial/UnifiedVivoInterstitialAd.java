package com.vivo.mobilead.unified.interstitial;

import com.vivo.mobilead.model.VivoAdError;
import standin.Record;
import standin.Script;

/** Stand-in interstitial; "interstitial.load": "ready", "fail"; shown, it closes. */
public class UnifiedVivoInterstitialAd {
    private final UnifiedVivoInterstitialAdListener listener;
    private final String params;

    public UnifiedVivoInterstitialAd(android.app.Activity activity, com.vivo.mobilead.unified.base.AdParams params,
            UnifiedVivoInterstitialAdListener listener) {
        Record.add("UnifiedVivoInterstitialAd.<init>", activity, params);
        this.listener = listener;
        this.params = params.toString();
    }

    public void loadVideoAd() {
        Record.add("UnifiedVivoInterstitialAd.loadVideoAd", params);
        String answer = Script.next("interstitial.load", "ready");
        Script.deliver(() -> {
            if (answer.equals("ready")) listener.onAdReady();
            if (answer.equals("fail")) listener.onAdFailed(VivoAdError.of(answer));
        });
    }

    public void showVideoAd(android.app.Activity activity) {
        Record.add("UnifiedVivoInterstitialAd.showVideoAd", activity);
        listener.onAdShow();
        listener.onAdClose();
    }
}
