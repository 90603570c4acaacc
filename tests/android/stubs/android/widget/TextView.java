// A compile-time stand-in for the Android SDK's class of this name (API 35): only the members RicochetActivity
// uses, with the SDK's signatures, so that scripts/check-android can compile the activity without the SDK. Never
// packed or run: the app is built against the real android.jar.
package android.widget;

import android.content.Context;
import android.text.method.MovementMethod;
import android.view.View;

public class TextView extends View {
    public TextView(Context context) { super(context); }

    public final void setText(CharSequence text) { throw new RuntimeException("Stub!"); }

    public final void setMovementMethod(MovementMethod movement) { throw new RuntimeException("Stub!"); }
}
