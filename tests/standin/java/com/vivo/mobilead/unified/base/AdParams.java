package com.vivo.mobilead.unified.base;

import standin.Record;

public class AdParams {
    private final String text;

    private AdParams(String text) {
        this.text = text;
    }

    @Override
    public String toString() {
        return text;
    }

    public static class Builder {
        private final String posId;
        private String wx = "";
        private int refresh = -1;

        public Builder(String posId) {
            Record.add("AdParams$Builder.<init>", posId);
            this.posId = posId;
        }

        public Builder setWxAppid(String id) {
            Record.add("AdParams$Builder.setWxAppid", id);
            wx = id;
            return this;
        }

        public Builder setRefreshIntervalSeconds(int s) {
            Record.add("AdParams$Builder.setRefreshIntervalSeconds", s);
            refresh = s;
            return this;
        }

        public AdParams build() {
            Record.add("AdParams$Builder.build");
            return new AdParams("AdParams(" + posId + (refresh >= 0 ? "," + refresh : "") + ")");
        }
    }
}
