package standin;

/** Calls of every kind for the bridge's own tests. */
public class Probe {
    public static int COUNT = 7;
    public static final int LIMIT = 42;
    private static Probe shared = new Probe("shared");
    private final String name;

    public Probe(String name) {
        this.name = name;
    }

    public Probe() {
        this("none");
    }

    public static int add(int a, int b) {
        return a + b;
    }

    public static String echo(String s) {
        return s;
    }

    public static boolean not(boolean b) {
        return !b;
    }

    public static long twice(long v) {
        return 2 * v;
    }

    public static int length(String s) {
        return s.length();
    }

    public static String nothing() {
        return null;
    }

    public static void fail(String why) {
        throw new IllegalStateException(why);
    }

    public static void failBadly() {
        throw new BadError();
    }

    public String name() {
        return name;
    }

    public Probe rename(String n) {
        return new Probe(n);
    }

    public Object self() {
        return this;
    }

    public static String describe(Object o) {
        return "object:" + o;
    }

    public static String describe(String s) {
        return "string:" + s;
    }

    @Override
    public String toString() {
        return "Probe(" + name + ")";
    }

    /** An error whose description fails. */
    public static class BadError extends RuntimeException {
        @Override
        public String toString() {
            throw new IllegalStateException("no words");
        }
    }

    public static class Inner {
        public static int depth() {
            return 2;
        }
    }

    public interface Listener {
        int compute(int x);

        boolean flag();

        long big();

        String label(String s);

        void ping(String s);
    }

    /** Calls `l` the way a vendor SDK does; on a new thread when asked, and waits for it. */
    public static String drive(Listener l, boolean onThread) throws InterruptedException {
        final StringBuilder out = new StringBuilder();
        Runnable r = () -> {
            out.append(l.compute(20)).append('|').append(l.flag()).append('|').append(l.big()).append('|')
                    .append(l.label("\u00e4\u4e2d\ud83d\ude00")).append('|');
            l.ping("p");
            out.append(l.hashCode() == System.identityHashCode(l)).append('|').append(l.equals(l)).append('|')
                    .append(l.equals("x")).append('|').append(l.toString().startsWith("NativeProxy#"));
        };
        if (onThread) {
            Thread t = new Thread(r, "vendor-callback");
            t.start();
            t.join();
        } else {
            r.run();
        }
        return out.toString();
    }

    /** Calls `ping` many times for the benchmark. */
    public static void pingMany(Listener l, int times) {
        for (int i = 0; i < times; ++i) l.ping(null);
    }

    public static void sendMessage(String object, String method, String arg) {
        engine.bridge.NativeMessages.send(object, method, arg);
    }

    public static void sendMessageOnThread(String object, String method, String arg) throws InterruptedException {
        Thread t = new Thread(() -> engine.bridge.NativeMessages.send(object, method, arg));
        t.start();
        t.join();
    }
}
