// A compile-time stand-in for the Android SDK's class of this name (API 35): only the members RicochetActivity
// uses, with the SDK's signatures, so that scripts/check-android can compile the activity without the SDK. Never
// packed or run: the app is built against the real android.jar.
package android.text;

public class Html {
    public static final int FROM_HTML_MODE_LEGACY = 0;

    public static Spanned fromHtml(String source, int flags) { throw new RuntimeException("Stub!"); }
}
