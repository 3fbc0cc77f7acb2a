package com.vivo.mobilead.model;

import standin.Record;

public class VAdConfig {
    private final String mediaId;
    private final boolean debug;

    private VAdConfig(String mediaId, boolean debug) {
        this.mediaId = mediaId;
        this.debug = debug;
    }

    @Override
    public String toString() {
        return "VAdConfig(" + mediaId + "," + debug + ")";
    }

    public static class Builder {
        private String mediaId = "";
        private boolean debug;

        public Builder() {
            Record.add("VAdConfig$Builder.<init>");
        }

        public Builder setMediaId(String id) {
            Record.add("VAdConfig$Builder.setMediaId", id);
            mediaId = id;
            return this;
        }

        public Builder setDebug(boolean on) {
            Record.add("VAdConfig$Builder.setDebug", on);
            debug = on;
            return this;
        }

        public VAdConfig build() {
            Record.add("VAdConfig$Builder.build");
            return new VAdConfig(mediaId, debug);
        }
    }
}
