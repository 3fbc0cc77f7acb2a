package android.widget;

import java.util.ArrayList;
import java.util.List;

/** Stand-in of the relative layout: its rule numbers and layout parameters. */
public class RelativeLayout extends android.view.ViewGroup {
    public static final int ALIGN_PARENT_BOTTOM = 12;
    public static final int CENTER_HORIZONTAL = 14;
    public static final int CENTER_VERTICAL = 15;

    public static class LayoutParams extends android.view.ViewGroup.LayoutParams {
        private final List<Integer> rules = new ArrayList<>();

        public LayoutParams(int width, int height) {
            super(width, height);
        }

        public void addRule(int verb) {
            rules.add(verb);
        }

        @Override
        public String toString() {
            return "LayoutParams[" + width + " " + height + " rules=" + rules + "]";
        }
    }
}
