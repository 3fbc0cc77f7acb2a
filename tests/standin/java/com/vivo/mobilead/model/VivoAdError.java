package com.vivo.mobilead.model;

/** Stand-in of the SDK's error; "bad" makes one whose toString throws. */
public class VivoAdError {
    private final int code;
    private final String msg;

    public VivoAdError(int code, String msg) {
        this.code = code;
        this.msg = msg;
    }

    public static VivoAdError of(String outcome) {
        if (outcome.equals("bad")) {
            return new VivoAdError(-1, "") {
                @Override
                public String toString() {
                    throw new IllegalStateException("unprintable");
                }
            };
        }
        return new VivoAdError(40218, "no fill 广告");
    }

    @Override
    public String toString() {
        return "VivoAdError{code=" + code + ", msg=" + msg + "}";
    }
}
