package engine.bridge;

/** Messages from the Java side to a scene object, by object and method name; delivered on the game's main thread. */
public final class NativeMessages {
    private NativeMessages() {}

    public static native void send(String objectName, String methodName, String argument);
}
