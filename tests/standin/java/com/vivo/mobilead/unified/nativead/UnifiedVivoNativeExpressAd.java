package com.vivo.mobilead.unified.nativead;

import com.vivo.mobilead.model.VivoAdError;
import standin.Record;
import standin.Script;

/** Stand-in native express ad; "native.load": "ready" (a view), "fail", "close" (ready, shown, closed). */
public class UnifiedVivoNativeExpressAd {
    private final UnifiedVivoNativeExpressAdListener listener;
    private final String params;

    public UnifiedVivoNativeExpressAd(android.app.Activity activity, com.vivo.mobilead.unified.base.AdParams params,
            UnifiedVivoNativeExpressAdListener listener) {
        Record.add("UnifiedVivoNativeExpressAd.<init>", activity, params);
        this.listener = listener;
        this.params = params.toString();
    }

    public void loadAd() {
        Record.add("UnifiedVivoNativeExpressAd.loadAd", params);
        String answer = Script.next("native.load", "ready");
        Script.deliver(() -> {
            if (answer.equals("fail")) {
                listener.onAdFailed(VivoAdError.of(answer));
                return;
            }
            VivoNativeExpressView view = new VivoNativeExpressView();
            listener.onAdReady(view);
            listener.onAdShow(view);
            if (answer.equals("close")) listener.onAdClose(view);
        });
    }
}
