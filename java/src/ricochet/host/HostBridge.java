package ricochet.host;

/**
 * The game's side of the host activity, seen from Java.
 *
 * <p>{@link #post} hands an answer to the game: it is queued and delivered on the game's main thread at the
 * start of the next frame, as a message to the scene object named {@code objectName}. Any thread may call it.
 * Only methods the game registered as messages can be reached; {@code value} is passed as plain text.
 *
 * <p>On the desktop the game finds the activity through {@link #currentActivity}; on Android it asks SDL.
 */
public final class HostBridge {
    private static volatile Object activity;

    private HostBridge() {}

    /** Makes {@code activity} the one the game calls (desktop); null detaches it. */
    public static void setActivity(Object activity) {
        HostBridge.activity = activity;
    }

    /** The activity the game calls now, or null. Looked up by the game for every call. */
    public static Object currentActivity() {
        return activity;
    }

    /** Queues an answer for the game. Registered by the game's native code; throws if no game is loaded. */
    public static native void post(String objectName, String method, String value);
}
