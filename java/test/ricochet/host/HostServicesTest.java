package ricochet.host;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.List;
import java.util.Queue;
import java.util.function.Consumer;

/**
 * The phone host's behaviour per method, on the desktop JVM: a fake ad network and device record what the
 * services asked of them, the replies are collected instead of posted to a game, and a queue stands in for the
 * UI thread so that what is posted there is seen to wait for it. Run as a program; exits non-zero on the first
 * failed check, naming it.
 */
public final class HostServicesTest {
    private static final List<String> log = new ArrayList<>();
    private static final Queue<Runnable> uiQueue = new ArrayDeque<>();
    private static int checks;

    private static void check(boolean ok, String what) {
        ++checks;
        if (!ok) {
            System.err.println("FAILED: " + what + "\n  log: " + log);
            System.exit(1);
        }
    }

    /** Runs what was posted to the stand-in UI thread, in order. */
    private static void runUi() {
        for (Runnable r; (r = uiQueue.poll()) != null; ) r.run();
    }

    private static HostServices services(HostServices.Settings settings, boolean pays, boolean clears) {
        HostServices.AdNetwork ads = new HostServices.AdNetwork() {
            @Override
            public void show(String placement) {
                log.add("ad " + placement);
            }

            @Override
            public void showRewarded(Runnable earned) {
                log.add("video");
                if (pays) earned.run();
            }
        };
        HostServices.Device device = new HostServices.Device() {
            @Override
            public void openUrl(String url) {
                log.add("open " + url);
            }

            @Override
            public void quit() {
                log.add("quit");
            }

            @Override
            public boolean clearData() {
                log.add("clear");
                return clears;
            }
        };
        HostServices s = new HostServices(device, (o, m, v) -> log.add("post " + o + "." + m + "(" + v + ")"),
                                          settings, uiQueue::add);
        s.startAds(ads);
        return s;
    }

    /** Every call, then the UI thread's turn. */
    private static void run(Runnable calls) {
        log.clear();
        calls.run();
        runUi();
    }

    public static void main(String[] args) {
        HostServices.Settings none = new HostServices.Settings();
        HostServices.Settings full = new HostServices.Settings();
        full.email = "12345";
        full.moreGamesUrl = "https://example.org/games";
        full.policyUrl = "https://example.org/policy";

        log.clear();
        services(none, true, true).showAd("ShowADOnPlay");
        check(log.isEmpty(), "an ad is not shown on the calling (game) thread");
        runUi();
        check(log.equals(List.of("ad ShowADOnPlay")), "it goes to the ad network by name on the UI thread");

        run(() -> services(none, true, true).showVideo("Quon_RewardManager", "RewardCallBack", ""));
        check(log.equals(List.of("video", "post Quon_RewardManager.RewardCallBack()")), "an earned video answers once");
        run(() -> services(none, false, true).showVideo("Quon_RewardManager", "RewardCallBack", ""));
        check(log.equals(List.of("video")), "a video not earned sends no reward");

        log.clear();
        HostServices notStarted = new HostServices(UiThreadActivity.idleDevice(), (o, m, v) -> log.add("post " + o),
                                                   none, uiQueue::add);
        notStarted.showAd("ShowADOnPlay");
        notStarted.showVideo("Quon_RewardManager", "RewardCallBack", "");
        runUi();
        check(log.isEmpty() && !notStarted.adsStarted(), "before the ad network starts, nothing shows and nothing pays");

        log.clear();
        services(full, true, true).setEmail("EmailText", "setEmail", "0");
        services(none, true, true).setEmail("EmailText", "setEmail", "0");
        check(log.equals(List.of("post EmailText.setEmail(12345)", "post EmailText.setEmail(-1)")),
              "the e-mail line gets the number, or -1 to hide it, at once on the calling thread");

        log.clear();
        services(full, true, true).setMoreGame("MoreGame", "setMoreGame", "0");
        services(none, true, true).setPolicy("Policy", "setPolicy", "0");
        check(log.equals(List.of("post MoreGame.setMoreGame(1)", "post Policy.setPolicy(-1)")),
              "a button with a page stays, one without is hidden");

        run(() -> {
            services(full, true, true).moreGame();
            services(full, true, true).policy();
            services(none, true, true).policy();
        });
        check(log.equals(List.of("open https://example.org/games", "open https://example.org/policy")),
              "the pages open; no page, nothing opens");

        run(() -> services(none, true, true).cleanPackageData());
        check(log.equals(List.of("clear", "post Quon_LogOutButton.CleanPackageCallBack()")),
              "cleared data is reported to the log-out button");
        run(() -> services(none, true, false).cleanPackageData());
        check(log.equals(List.of("clear")), "data that could not be cleared is not reported as cleared");

        log.clear();
        services(none, true, true).exit();
        check(log.isEmpty(), "the exit waits for the UI thread");
        runUi();
        check(log.equals(List.of("quit")), "VeltExit quits");

        consent();
        System.out.println(checks + " passed, 0 failed");
    }

    /** The privacy consent: asked on the first launch, remembered when accepted, closing the app when refused. */
    private static void consent() {
        boolean[] stored = {false};
        List<Consumer<Boolean>> asked = new ArrayList<>();
        PrivacyConsent.Answers answers = new PrivacyConsent.Answers() {
            @Override
            public boolean accepted() {
                return stored[0];
            }

            @Override
            public void rememberAccepted() {
                stored[0] = true;
            }
        };
        java.util.function.Supplier<PrivacyConsent> launch = () -> new PrivacyConsent(
            answers, asked::add, () -> log.add("ads start"), () -> log.add("app closes"));

        log.clear();
        launch.get().start();
        check(asked.size() == 1 && log.isEmpty(), "the first launch asks, and nothing starts while it asks");
        asked.get(0).accept(false);
        check(log.equals(List.of("app closes")) && !stored[0], "a refusal closes the app and is not remembered");

        log.clear();
        asked.clear();
        launch.get().start();
        check(asked.size() == 1, "the next launch asks again");
        asked.get(0).accept(true);
        asked.get(0).accept(false);
        check(log.equals(List.of("ads start")) && stored[0], "an acceptance starts the ads once and is remembered");

        log.clear();
        asked.clear();
        launch.get().start();
        check(asked.isEmpty() && log.equals(List.of("ads start")), "once accepted, a launch starts the ads at once");
    }
}
