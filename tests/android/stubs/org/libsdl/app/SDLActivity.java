// A compile-time stand-in for SDL's class of this name (API 35): only the members RicochetActivity
// uses, with the SDK's signatures, so that scripts/check-android can compile the activity without the SDK. Never
// packed or run: the app is built against the real android.jar.
package org.libsdl.app;

import android.app.Activity;
import android.os.Bundle;

// SDL 2.26's activity, as far as a subclass sees it (its android-project/app/src/main/java/org/libsdl/app).
public class SDLActivity extends Activity {
    protected String[] getLibraries() { throw new RuntimeException("Stub!"); }
    @Override protected void onCreate(Bundle savedInstanceState) { throw new RuntimeException("Stub!"); }
}
