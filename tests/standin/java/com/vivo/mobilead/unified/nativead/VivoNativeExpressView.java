package com.vivo.mobilead.unified.nativead;

import standin.Record;

public class VivoNativeExpressView extends android.view.View {
    public VivoNativeExpressView() {
        super("NativeView");
    }

    public void destroy() {
        Record.add("VivoNativeExpressView.destroy", this, standin.Ui.onUiThread() ? "ui" : "not-ui");
    }
}
