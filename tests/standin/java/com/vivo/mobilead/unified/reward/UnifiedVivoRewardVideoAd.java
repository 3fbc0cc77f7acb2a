package com.vivo.mobilead.unified.reward;

import com.vivo.mobilead.model.VivoAdError;
import standin.Record;
import standin.Script;

/**
 * Stand-in rewarded video. "reward.load": "ready", "fail", "bad" (an error that cannot be printed), "throw",
 * "none" (no answer). "reward.show": the events in order, '+'-joined from "show", "click", "reward", "close",
 * "fail".
 */
public class UnifiedVivoRewardVideoAd {
    private final UnifiedVivoRewardVideoAdListener listener;
    private final String params;

    public UnifiedVivoRewardVideoAd(android.content.Context context, com.vivo.mobilead.unified.base.AdParams params,
            UnifiedVivoRewardVideoAdListener listener) {
        Record.add("UnifiedVivoRewardVideoAd.<init>", context, params);
        this.listener = listener;
        this.params = params.toString();
    }

    public void loadAd() {
        Record.add("UnifiedVivoRewardVideoAd.loadAd", params);
        String answer = Script.next("reward.load", "ready");
        if (answer.equals("throw")) throw new IllegalStateException("load refused");
        Script.deliver(() -> {
            if (answer.equals("ready")) listener.onAdReady();
            if (answer.equals("fail") || answer.equals("bad")) listener.onAdFailed(VivoAdError.of(answer));
        });
    }

    public void showAd(android.app.Activity activity) {
        Record.add("UnifiedVivoRewardVideoAd.showAd", activity, params);
        String events = Script.next("reward.show", "show+reward+close");
        Script.deliver(() -> {
            for (String e : events.split("\\+")) {
                if (e.equals("show")) listener.onAdShow();
                if (e.equals("click")) listener.onAdClick();
                if (e.equals("reward")) listener.onRewardVerify();
                if (e.equals("close")) listener.onAdClose();
                if (e.equals("fail")) listener.onAdFailed(VivoAdError.of("fail"));
            }
        });
    }

    public void destroy() {
        Record.add("UnifiedVivoRewardVideoAd.destroy", params);
    }
}
