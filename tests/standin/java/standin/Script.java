package standin;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * What the stand-ins answer: per key a queue of outcomes ("ready", "fail", "throw" ...), and where the answer
 * is delivered: "now" on the calling thread, "thread" on a new Java thread, "later" when the test releases it.
 */
public final class Script {
    private static final Map<String, ArrayDeque<String>> outcomes = new HashMap<>();
    private static String mode = "now";
    private static final List<Runnable> pending = new ArrayList<>();
    private static final List<Thread> threads = new ArrayList<>();

    private Script() {}

    public static synchronized void reset() {
        outcomes.clear();
        pending.clear();
        mode = "now";
    }

    public static synchronized void setMode(String m) {
        mode = m;
    }

    /** Appends outcomes (comma-separated) for `key`. */
    public static synchronized void push(String key, String list) {
        ArrayDeque<String> q = outcomes.computeIfAbsent(key, k -> new ArrayDeque<>());
        for (String s : list.split(",")) if (!s.isEmpty()) q.add(s.trim());
    }

    public static synchronized String next(String key, String otherwise) {
        ArrayDeque<String> q = outcomes.get(key);
        return q == null || q.isEmpty() ? otherwise : q.poll();
    }

    public static void deliver(Runnable r) {
        String m;
        synchronized (Script.class) {
            m = mode;
            if (m.equals("later")) {
                pending.add(r);
                return;
            }
        }
        if (m.equals("thread")) {
            start(r);
        } else {
            r.run();
        }
    }

    private static void start(Runnable r) {
        Thread t = new Thread(r, "vendor-callback");
        synchronized (Script.class) {
            threads.add(t);
        }
        t.start();
    }

    /** Runs what waits for "later", each on a new Java thread, and waits for them. */
    public static void release() {
        List<Runnable> now;
        synchronized (Script.class) {
            now = new ArrayList<>(pending);
            pending.clear();
        }
        for (Runnable r : now) start(r);
        join();
    }

    public static synchronized int pendingCount() {
        return pending.size();
    }

    /** Waits for every callback thread and every job on the user-interface thread. */
    public static void join() {
        while (true) {
            Thread t;
            synchronized (Script.class) {
                if (threads.isEmpty()) break;
                t = threads.remove(0);
            }
            try {
                t.join();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                return;
            }
        }
        Ui.drain();
    }
}
