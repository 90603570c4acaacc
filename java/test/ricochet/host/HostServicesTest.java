package ricochet.host;

import java.util.ArrayList;
import java.util.List;

/**
 * The phone host's behaviour per method, on the desktop JVM: a fake ad network and device record what the
 * services asked of them, and the replies are collected instead of posted to a game. Run as a program; exits
 * non-zero on the first failed check, naming it.
 */
public final class HostServicesTest {
    private static final List<String> log = new ArrayList<>();
    private static int checks;

    private static void check(boolean ok, String what) {
        ++checks;
        if (!ok) {
            System.err.println("FAILED: " + what + "\n  log: " + log);
            System.exit(1);
        }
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
        return new HostServices(ads, device, (o, m, v) -> log.add("post " + o + "." + m + "(" + v + ")"), settings);
    }

    public static void main(String[] args) {
        HostServices.Settings none = new HostServices.Settings();
        HostServices.Settings full = new HostServices.Settings();
        full.email = "12345";
        full.moreGamesUrl = "https://example.org/games";
        full.policyUrl = "https://example.org/policy";

        log.clear();
        services(none, true, true).showAd("ShowADOnPlay");
        check(log.equals(List.of("ad ShowADOnPlay")), "an ad moment goes to the ad network by name");

        log.clear();
        services(none, true, true).showVideo("Quon_RewardManager", "RewardCallBack", "");
        check(log.equals(List.of("video", "post Quon_RewardManager.RewardCallBack()")), "an earned video answers once");
        log.clear();
        services(none, false, true).showVideo("Quon_RewardManager", "RewardCallBack", "");
        check(log.equals(List.of("video")), "a video not earned sends no reward");

        log.clear();
        services(full, true, true).setEmail("EmailText", "setEmail", "0");
        services(none, true, true).setEmail("EmailText", "setEmail", "0");
        check(log.equals(List.of("post EmailText.setEmail(12345)", "post EmailText.setEmail(-1)")),
              "the e-mail line gets the number, or -1 to hide it");

        log.clear();
        services(full, true, true).setMoreGame("MoreGame", "setMoreGame", "0");
        services(none, true, true).setPolicy("Policy", "setPolicy", "0");
        check(log.equals(List.of("post MoreGame.setMoreGame(1)", "post Policy.setPolicy(-1)")),
              "a button with a page stays, one without is hidden");

        log.clear();
        services(full, true, true).moreGame();
        services(full, true, true).policy();
        services(none, true, true).policy();
        check(log.equals(List.of("open https://example.org/games", "open https://example.org/policy")),
              "the pages open; no page, nothing opens");

        log.clear();
        services(none, true, true).cleanPackageData();
        check(log.equals(List.of("clear", "post Quon_LogOutButton.CleanPackageCallBack()")),
              "cleared data is reported to the log-out button");
        log.clear();
        services(none, true, false).cleanPackageData();
        check(log.equals(List.of("clear")), "data that could not be cleared is not reported as cleared");

        log.clear();
        services(none, true, true).exit();
        check(log.equals(List.of("quit")), "VeltExit quits");

        System.out.println(checks + " passed, 0 failed");
    }
}
