package com.vivo.unionsdk.open;

public interface VivoExitCallback {
    void onExitCancel();

    void onExitConfirm();
}
