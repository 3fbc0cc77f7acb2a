package android.view;

/** Stand-in of the Android view group: only its layout parameters. */
public class ViewGroup extends View {
    public ViewGroup() {
        super("ViewGroup");
    }

    public static class LayoutParams {
        public final int width;
        public final int height;

        public LayoutParams(int width, int height) {
            this.width = width;
            this.height = height;
        }
    }
}
