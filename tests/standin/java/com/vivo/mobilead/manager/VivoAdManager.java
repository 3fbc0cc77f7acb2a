package com.vivo.mobilead.manager;

import com.vivo.mobilead.model.VivoAdError;
import standin.Record;
import standin.Script;

/** Stand-in of the ad SDK's manager; "init" answers "success", "fail" or "none" (never). */
public class VivoAdManager {
    private static final VivoAdManager instance = new VivoAdManager();

    public static VivoAdManager getInstance() {
        Record.add("VivoAdManager.getInstance");
        return Script.next("manager", "real").equals("null") ? null : instance;
    }

    public void init(android.app.Application app, com.vivo.mobilead.model.VAdConfig config, VInitCallback cb) {
        Record.add("VivoAdManager.init", app, config);
        String answer = Script.next("init", "success");
        Script.deliver(() -> {
            if (answer.equals("success")) cb.suceess();
            if (answer.equals("fail")) cb.failed(new VivoAdError(1, "init failed"));
        });
    }

    @Override
    public String toString() {
        return "VivoAdManager";
    }
}
