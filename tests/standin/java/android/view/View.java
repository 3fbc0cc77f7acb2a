package android.view;

/** Stand-in of an Android view. */
public class View {
    private static int next = 1;
    private final String name;

    public View(String kind) {
        synchronized (View.class) {
            name = kind + "#" + next++;
        }
    }

    @Override
    public String toString() {
        return name;
    }
}
