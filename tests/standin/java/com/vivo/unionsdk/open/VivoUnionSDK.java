package com.vivo.unionsdk.open;

import standin.Record;
import standin.Script;

/** Stand-in of the union SDK: the privacy consent and the exit dialog ("confirm", "cancel" or "none"). */
public class VivoUnionSDK {
    public static void onPrivacyAgreed(android.content.Context context) {
        Record.add("VivoUnionSDK.onPrivacyAgreed", context);
    }

    public static void exit(android.app.Activity activity, VivoExitCallback callback) {
        Record.add("VivoUnionSDK.exit", activity);
        String answer = Script.next("exit", "none");
        Script.deliver(() -> {
            if (answer.equals("confirm")) callback.onExitConfirm();
            if (answer.equals("cancel")) callback.onExitCancel();
        });
    }
}
