package ricochet.host;

import java.util.Objects;
import java.util.concurrent.Executor;

/**
 * What the phone's host activity does for each method the game calls by name, kept free of Android so that it
 * builds and is tested on the desktop. The activity ({@code RicochetActivity} in android/) has one method per
 * host method and forwards each here; the publisher's ad network and the device's own services come in through
 * {@link AdNetwork} and {@link Device}. docs/host-contract.md lists the methods.
 *
 * <p>Threads: the game calls every method on SDL's game thread. Whatever touches the ad network or the
 * screen (every ad, the exit, the pages, clearing the data) is posted to the UI thread through the executor
 * given here ({@code Activity::runOnUiThread} on the phone) and the call returns at once; the service queries
 * ("SetEmail", "SetMoreGame", "SetPolicy") answer on the calling thread. Answers go back through
 * {@link Replies} ({@link HostBridge#post} on the phone) from whichever thread has them; the game receives them
 * at the start of its next frame.
 *
 * <p>No ad network runs until {@link #startAds} is given one, which the activity does only once the player
 * has accepted the privacy policy ({@link PrivacyConsent}); until then an ad shows nothing and a rewarded video
 * earns nothing.
 */
public final class HostServices {

    /**
     * The publisher's ad network. Every method is called on the UI thread, never on the game's, so an ad SDK
     * may build its views and start its activities directly.
     */
    public interface AdNetwork {
        /** An interstitial, native or banner ad for the moment {@code placement} ("ShowADOnPlay", "ShowOV", ...). */
        void show(String placement);

        /**
         * A rewarded video; calls {@code earned} once if and when the player has earned the reward, on any thread
         * (it only queues the game's answer).
         */
        void showRewarded(Runnable earned);
    }

    /** The device services the activity provides. Called on the UI thread. */
    public interface Device {
        /** Opens a web page in the browser. */
        void openUrl(String url);

        /** Closes the app, as the player's confirmed exit asks. */
        void quit();

        /**
         * Clears all of the app's stored data; true when the system accepted. On the phone this ends the app
         * (its process is killed once the data is gone), as the player expects of a cancelled account.
         */
        boolean clearData();
    }

    /** Where answers to the game go: a scene object, one of its methods, a text value. Any thread. */
    public interface Replies {
        void post(String objectName, String method, String value);
    }

    /** Shows no ad and grants every reward at once: the game stays playable without an ad network. */
    public static final AdNetwork NO_ADS = new AdNetwork() {
        @Override
        public void show(String placement) {}

        @Override
        public void showRewarded(Runnable earned) {
            earned.run();
        }
    };

    /** The values the service buttons show, from the app's resources. */
    public static final class Settings {
        /** The customer-service number shown after "客服邮箱："; "-1" hides the e-mail line. */
        public String email = "-1";
        /** The "more games" page; "" hides the button ("-1" is sent for it). */
        public String moreGamesUrl = "";
        /** The privacy policy page; "" hides the button. */
        public String policyUrl = "";
    }

    private final Device device;
    private final Replies replies;
    private final Settings settings;
    private final Executor ui;
    // Written once, on the UI thread when the player accepts; read on the UI thread.
    private volatile AdNetwork ads;

    /** {@code ui} runs what it is given on the UI thread, in order. */
    public HostServices(Device device, Replies replies, Settings settings, Executor ui) {
        this.device = Objects.requireNonNull(device);
        this.replies = Objects.requireNonNull(replies);
        this.settings = Objects.requireNonNull(settings);
        this.ui = Objects.requireNonNull(ui);
    }

    /** Starts the ad network: from now on the game's ads go to {@code network}. Once the player has consented. */
    public void startAds(AdNetwork network) {
        ads = Objects.requireNonNull(network);
    }

    /** Whether an ad network runs. */
    public boolean adsStarted() {
        return ads != null;
    }

    /** Any of the game's ad moments and ad classes: handed to the ad network by name, on the UI thread. */
    public void showAd(String placement) {
        ui.execute(() -> {
            AdNetwork network = ads;
            if (network != null) network.show(placement);
        });
    }

    /** "ShowVideo": the reward is the game's callback, sent only when the ad network says it was earned. */
    public void showVideo(String objectName, String method, String value) {
        String answer = value == null ? "" : value;
        ui.execute(() -> {
            AdNetwork network = ads;
            if (network != null) network.showRewarded(() -> replies.post(objectName, method, answer));
        });
    }

    /** "VeltExit". */
    public void exit() {
        ui.execute(device::quit);
    }

    /** "MoreGame". */
    public void moreGame() {
        if (!settings.moreGamesUrl.isEmpty()) ui.execute(() -> device.openUrl(settings.moreGamesUrl));
    }

    /** "Policy". */
    public void policy() {
        if (!settings.policyUrl.isEmpty()) ui.execute(() -> device.openUrl(settings.policyUrl));
    }

    /** "SetEmail": answers with the number, or "-1" to hide the line. */
    public void setEmail(String objectName, String method, String testValue) {
        replies.post(objectName, method, settings.email.isEmpty() ? "-1" : settings.email);
    }

    /** "SetMoreGame": "-1" hides the button when there is no page; anything else keeps it. */
    public void setMoreGame(String objectName, String method, String testValue) {
        replies.post(objectName, method, settings.moreGamesUrl.isEmpty() ? "-1" : "1");
    }

    /** "SetPolicy": as {@link #setMoreGame}. */
    public void setPolicy(String objectName, String method, String testValue) {
        replies.post(objectName, method, settings.policyUrl.isEmpty() ? "-1" : "1");
    }

    /**
     * "CleanPackageData": clears the app's data (which on the phone ends the app), then tells the log-out button
     * where the app lives on. Nothing is sent when the device could not clear it, so the game never believes
     * data gone that is not.
     */
    public void cleanPackageData() {
        ui.execute(() -> {
            if (device.clearData()) replies.post("Quon_LogOutButton", "CleanPackageCallBack", "");
        });
    }
}
