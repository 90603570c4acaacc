package ricochet.host;

import java.util.ArrayList;
import java.util.List;

/**
 * A desktop stand-in for the Android activity, for the bridge's tests: implements a few of the game's host
 * methods, records every call, and answers a rewarded video from another thread, as the real activity answers
 * from its UI thread.
 */
public final class TestActivity {
    private final List<String> calls = new ArrayList<>();
    private final List<Thread> answering = new ArrayList<>();

    /** Makes a new test activity the current one and returns it. */
    public static TestActivity install() {
        TestActivity activity = new TestActivity();
        HostBridge.setActivity(activity);
        return activity;
    }

    private synchronized void record(String call) {
        calls.add(call);
    }

    /** Every call so far, one per line: {@code Name(arg1,arg2)}. */
    public synchronized String calls() {
        return String.join("\n", calls);
    }

    public synchronized int callCount() {
        return calls.size();
    }

    public void ShowADOnPlay() {
        record("ShowADOnPlay()");
    }

    public void ShowOPPO() {
        record("ShowOPPO()");
    }

    public void SetEmail(String objectName, String method, String value) {
        record("SetEmail(" + objectName + "," + method + "," + value + ")");
    }

    public void Echo(String text) {
        record("Echo(" + text + ")");
    }

    /** Answers from another thread, as the real activity does when the video ends. */
    public void ShowVideo(String objectName, String method, String value) {
        record("ShowVideo(" + objectName + "," + method + "," + value + ")");
        Thread t = new Thread(() -> HostBridge.post(objectName, method, value), "video-answer");
        synchronized (this) {
            answering.add(t);
        }
        t.start();
    }

    /** Waits for every answer thread started so far. */
    public void awaitAnswers() throws InterruptedException {
        List<Thread> threads;
        synchronized (this) {
            threads = new ArrayList<>(answering);
        }
        for (Thread t : threads) t.join();
    }

    public void Crash() {
        record("Crash()");
        throw new IllegalStateException("the ad network is down");
    }

    /** Not void: the game must not find it. */
    public int Counted() {
        record("Counted()");
        return 1;
    }

    /** Static: the game calls instance methods only. */
    public static void StaticShow() {}

    /** Posts {@code each} messages from each of {@code threads} threads at once; returns when all are posted. */
    public static void postBurst(String objectName, String method, int threads, int each) throws InterruptedException {
        Thread[] workers = new Thread[threads];
        for (int w = 0; w < threads; ++w) {
            final int id = w;
            workers[w] = new Thread(() -> {
                for (int i = 0; i < each; ++i) HostBridge.post(objectName, method, id + ":" + i);
            }, "burst-" + w);
        }
        for (Thread t : workers) t.start();
        for (Thread t : workers) t.join();
    }
}
