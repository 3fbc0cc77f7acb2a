package standin;

import java.util.ArrayList;
import java.util.List;

/** Every call the stand-ins receive, as "Class.method(arg,arg)" lines, in order. */
public final class Record {
    private static final List<String> calls = new ArrayList<>();

    private Record() {}

    public static synchronized void add(String call, Object... args) {
        StringBuilder b = new StringBuilder(call).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) b.append(',');
            b.append(String.valueOf(args[i]));
        }
        calls.add(b.append(')').toString());
    }

    /** The calls so far, one a line, and forgets them. */
    public static synchronized String take() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public static synchronized int count(String prefix) {
        int n = 0;
        for (String c : calls) if (c.startsWith(prefix)) ++n;
        return n;
    }
}
