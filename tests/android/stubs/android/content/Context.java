// A compile-time stand-in for the Android SDK's class of this name (API 35): only the members RicochetActivity
// uses, with the SDK's signatures, so that scripts/check-android can compile the activity without the SDK. Never
// packed or run: the app is built against the real android.jar.
package android.content;

import android.content.res.Resources;

public abstract class Context {
    public static final String ACTIVITY_SERVICE = "activity";
    public static final int MODE_PRIVATE = 0;

    public final String getString(int resId) { throw new RuntimeException("Stub!"); }
    public final String getString(int resId, Object... formatArgs) { throw new RuntimeException("Stub!"); }
    public abstract Object getSystemService(String name);
    public abstract SharedPreferences getSharedPreferences(String name, int mode);
    public abstract Resources getResources();
    public abstract void startActivity(Intent intent);
}
