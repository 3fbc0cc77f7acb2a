package engine.bridge;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;

/** The invocation handler of the engine's proxies: every call goes to the native side, by handle. */
public final class NativeHandler implements InvocationHandler {
    private final long handle;

    public NativeHandler(long handle) {
        this.handle = handle;
    }

    @Override
    public native Object invoke(Object proxy, Method method, Object[] args) throws Throwable;
}
