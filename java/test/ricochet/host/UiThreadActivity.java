package ricochet.host;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

/**
 * A desktop stand-in for the phone's activity built on the real {@link HostServices}, with a single-thread
 * executor named "ui" standing in for Android's UI thread, for the bridge's tests: the ad network records the
 * thread each call runs on and a rewarded video pays at once. The UI thread can be held, to show that the
 * game's call returns before the ad network is reached.
 */
public final class UiThreadActivity {
    private final ExecutorService ui = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, "ui");
        t.setDaemon(true);  // the game's process ends without waiting for it
        return t;
    });
    private final List<String> shown = new ArrayList<>();
    private final HostServices services;
    private volatile CountDownLatch gate = new CountDownLatch(0);

    private UiThreadActivity() {
        services = new HostServices(idleDevice(), HostBridge::post, new HostServices.Settings(), ui);
        services.startAds(new HostServices.AdNetwork() {
            @Override
            public void show(String placement) {
                record(placement + " on " + Thread.currentThread().getName());
            }

            @Override
            public void showRewarded(Runnable earned) {
                record("video on " + Thread.currentThread().getName());
                earned.run();
            }
        });
    }

    /** A device whose services do nothing (and whose data never clears), for tests that do not look at it. */
    static HostServices.Device idleDevice() {
        return new HostServices.Device() {
            @Override
            public void openUrl(String url) {}

            @Override
            public void quit() {}

            @Override
            public boolean clearData() {
                return false;
            }
        };
    }

    /** Makes a new activity the current one and returns it. */
    public static UiThreadActivity install() {
        UiThreadActivity activity = new UiThreadActivity();
        HostBridge.setActivity(activity);
        return activity;
    }

    private synchronized void record(String line) {
        shown.add(line);
    }

    /** What the ad network was asked, one per line, with the thread it ran on. */
    public synchronized String shown() {
        return String.join("\n", shown);
    }

    /** Holds the UI thread until {@link #releaseUi}: what is posted meanwhile waits. */
    public void holdUi() throws InterruptedException {
        CountDownLatch held = new CountDownLatch(1);
        CountDownLatch blocked = new CountDownLatch(1);
        gate = held;
        ui.execute(() -> {
            blocked.countDown();
            try {
                held.await();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        });
        blocked.await();
    }

    public void releaseUi() {
        gate.countDown();
    }

    /** Waits until the UI thread has run everything posted so far. */
    public void awaitUi() throws Exception {
        ui.submit(() -> {}).get(30, TimeUnit.SECONDS);
    }

    public void ShowADOnPlay() {
        services.showAd("ShowADOnPlay");
    }

    public void ShowVideo(String objectName, String method, String value) {
        services.showVideo(objectName, method, value);
    }
}
