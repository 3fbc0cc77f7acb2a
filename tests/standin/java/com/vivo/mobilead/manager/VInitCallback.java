package com.vivo.mobilead.manager;

public interface VInitCallback {
    void suceess();

    void failed(com.vivo.mobilead.model.VivoAdError error);
}
