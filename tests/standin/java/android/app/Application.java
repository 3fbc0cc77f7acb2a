package android.app;

/** Stand-in of the Android application. */
public class Application extends android.content.Context {
    public Application() {
        super("Application");
    }

    public android.content.Context getApplicationContext() {
        return this;
    }
}
