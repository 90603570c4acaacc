package ricochet.host;

import java.util.Objects;

/**
 * What the phone's host activity does for each method the game calls by name, kept free of Android so that it
 * builds and is tested on the desktop. The activity ({@code RicochetActivity} in android/) has one method per
 * host method and forwards each here; the publisher's ad network and the device's own services come in through
 * {@link AdNetwork} and {@link Device}.
 *
 * <p>Every method may be called on the game's thread; answers go back through {@link Replies}, which on the
 * phone is {@link HostBridge#post}, from whatever thread the ad network finishes on.
 */
public final class HostServices {

    /** The publisher's ad network. The default ({@link #NO_ADS}) shows nothing and grants every reward. */
    public interface AdNetwork {
        /** An interstitial, native or banner ad for the moment {@code placement} ("ShowADOnPlay", "ShowOV", ...). */
        void show(String placement);

        /** A rewarded video; calls {@code earned} once if and when the player has earned the reward. */
        void showRewarded(Runnable earned);
    }

    /** The device services the activity provides. */
    public interface Device {
        /** Opens a web page in the browser. */
        void openUrl(String url);

        /** Closes the app, as the player's confirmed exit asks. */
        void quit();

        /** Deletes the app's own stored data (files, settings); true when it was cleared. */
        boolean clearData();
    }

    /** Where answers to the game go: a scene object, one of its methods, a text value. */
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

    private final AdNetwork ads;
    private final Device device;
    private final Replies replies;
    private final Settings settings;

    public HostServices(AdNetwork ads, Device device, Replies replies, Settings settings) {
        this.ads = Objects.requireNonNull(ads);
        this.device = Objects.requireNonNull(device);
        this.replies = Objects.requireNonNull(replies);
        this.settings = Objects.requireNonNull(settings);
    }

    /** Any of the game's ad moments and ad classes: handed to the ad network by name. */
    public void showAd(String placement) {
        ads.show(placement);
    }

    /** "ShowVideo": the reward is the game's callback, sent only when the ad network says it was earned. */
    public void showVideo(String objectName, String method, String value) {
        ads.showRewarded(() -> replies.post(objectName, method, value == null ? "" : value));
    }

    /** "VeltExit". */
    public void exit() {
        device.quit();
    }

    /** "MoreGame". */
    public void moreGame() {
        if (!settings.moreGamesUrl.isEmpty()) device.openUrl(settings.moreGamesUrl);
    }

    /** "Policy". */
    public void policy() {
        if (!settings.policyUrl.isEmpty()) device.openUrl(settings.policyUrl);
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
     * "CleanPackageData": clears the app's data, then tells the log-out button so the game clears its own.
     * Nothing is sent when the device could not clear it, so the game never believes data gone that is not.
     */
    public void cleanPackageData() {
        if (device.clearData()) replies.post("Quon_LogOutButton", "CleanPackageCallBack", "");
    }
}
