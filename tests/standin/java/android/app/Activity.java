package android.app;

import standin.Record;

/** Stand-in of the Android activity: a user-interface thread of its own and a record of added views. */
public class Activity extends android.content.Context {
    private final Application application = new Application();

    public Activity() {
        super("Activity");
    }

    public Application getApplication() {
        return application;
    }

    public android.content.Context getApplicationContext() {
        return application;
    }

    public void runOnUiThread(Runnable job) {
        Record.add("Activity.runOnUiThread");
        standin.Ui.post(job);
    }

    public void finish() {
        Record.add("Activity.finish");
    }

    public void addContentView(android.view.View view, android.view.ViewGroup.LayoutParams params) {
        Record.add("Activity.addContentView", view, params, standin.Ui.onUiThread() ? "ui" : "not-ui");
    }
}
