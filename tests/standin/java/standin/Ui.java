package standin;

import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

/** The stand-in activity's user-interface thread. */
public final class Ui {
    private static ExecutorService thread = make();
    private static volatile Thread uiThread;

    private Ui() {}

    private static ExecutorService make() {
        return Executors.newSingleThreadExecutor(r -> {
            Thread t = new Thread(r, "ui");
            t.setDaemon(true);
            uiThread = t;
            return t;
        });
    }

    private static final java.util.concurrent.Semaphore held = new java.util.concurrent.Semaphore(0);

    /** Holds the UI thread until resume(): jobs posted meanwhile wait. */
    public static void pause() {
        post(() -> held.acquireUninterruptibly());
    }

    public static void resume() {
        held.release();
    }

    public static void post(Runnable r) {
        thread.execute(r);
    }

    public static boolean onUiThread() {
        return Thread.currentThread() == uiThread;
    }

    /** Waits until every job posted so far has run. */
    public static void drain() {
        try {
            thread.submit(() -> {}).get(10, TimeUnit.SECONDS);
        } catch (Exception e) {
            throw new RuntimeException(e);
        }
    }
}
