// A compile-time stand-in for the Android SDK's class of this name (API 35): only the members RicochetActivity
// uses, with the SDK's signatures, so that scripts/check-android can compile the activity without the SDK. Never
// packed or run: the app is built against the real android.jar.
package android.util;

public final class Log {
    private Log() {}

    public static int w(String tag, String msg) { throw new RuntimeException("Stub!"); }
}
