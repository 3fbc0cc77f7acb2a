package org.libsdl.app;

/** Stand-in of the host's activity class and its current activity. */
public class SDLActivity extends android.app.Activity {
    protected static SDLActivity mSingleton;

    public static void start() {
        mSingleton = new SDLActivity();
    }

    public static void stop() {
        mSingleton = null;
    }
}
