package com.vivo.mobilead.unified.banner;

import com.vivo.mobilead.model.VivoAdError;
import standin.Record;
import standin.Script;

/** Stand-in banner; "banner.load": "ready" (then shown), "fail". */
public class UnifiedVivoBannerAd {
    private final UnifiedVivoBannerAdListener listener;
    private final String params;

    public UnifiedVivoBannerAd(android.app.Activity activity, com.vivo.mobilead.unified.base.AdParams params,
            UnifiedVivoBannerAdListener listener) {
        Record.add("UnifiedVivoBannerAd.<init>", activity, params, standin.Ui.onUiThread() ? "ui" : "not-ui");
        this.listener = listener;
        this.params = params.toString();
    }

    public void loadAd() {
        Record.add("UnifiedVivoBannerAd.loadAd", params);
        String answer = Script.next("banner.load", "ready");
        Script.deliver(() -> {
            if (answer.equals("ready")) {
                listener.onAdReady(new android.view.View("BannerView"));
                listener.onAdShow();
            }
            if (answer.equals("fail")) listener.onAdFailed(VivoAdError.of(answer));
        });
    }

    public void destroy() {
        Record.add("UnifiedVivoBannerAd.destroy", params, standin.Ui.onUiThread() ? "ui" : "not-ui");
    }
}
