package com.ricochet.game;

import android.app.ActivityManager;
import android.app.AlertDialog;
import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import android.content.SharedPreferences;
import android.net.Uri;
import android.os.Bundle;
import android.text.Html;
import android.text.method.LinkMovementMethod;
import android.util.Log;
import android.widget.TextView;

import java.util.function.Consumer;

import org.libsdl.app.SDLActivity;

import ricochet.host.HostBridge;
import ricochet.host.HostServices;
import ricochet.host.PrivacyConsent;

/**
 * The activity that hosts the game. SDL's activity runs the native game (libmain.so) on its own thread; this
 * subclass is the host the game calls by method name over JNI: every public void method below with String
 * parameters is one the game may call (the native side looks them up by name and parameter count; the list is
 * docs/host-contract.md, which scripts/check-android holds this class to). Each forwards to
 * {@link HostServices}, which holds the behaviour, posts the ad network's and the screen's work to the UI
 * thread, and is tested on the desktop. R8 keeps these methods by name (proguard-rules.pro).
 *
 * <p>On the first launch the privacy consent is asked before any ad network starts ({@link PrivacyConsent});
 * the store channel's ad SDK is started by its flavour's {@code StoreChannel}, through {@link #adNetwork()},
 * which is called only once the policy is accepted.
 */
public class RicochetActivity extends SDLActivity {
    private static final String TAG = "Ricochet";
    private static final String PREFERENCES = "ricochet.host";
    private static final String CONSENT_KEY = "privacyConsentAccepted";
    private HostServices services;

    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "SDL2", "main"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        new PrivacyConsent(new StoredConsent(), this::askConsent, () -> services().startAds(adNetwork()),
                           this::finishAndRemoveTask)
            .start();
    }

    /**
     * The ad network the game's ad moments go to, made once the player has accepted the privacy policy (the SDK
     * starts here, never earlier). Called on the UI thread. The flavour's StoreChannel decides which.
     */
    protected HostServices.AdNetwork adNetwork() {
        return StoreChannel.startAds(this);
    }

    private synchronized HostServices services() {
        if (services == null) {
            HostServices.Settings settings = new HostServices.Settings();
            settings.email = getString(R.string.service_email);
            settings.moreGamesUrl = getString(R.string.service_more_games_url);
            settings.policyUrl = getString(R.string.service_policy_url);
            services = new HostServices(new AndroidDevice(), HostBridge::post, settings, this::runOnUiThread);
        }
        return services;
    }

    /** The consent is kept in the app's own preferences, which clearing the app's data removes too. */
    private final class StoredConsent implements PrivacyConsent.Answers {
        private SharedPreferences preferences() {
            return getSharedPreferences(PREFERENCES, Context.MODE_PRIVATE);
        }

        @Override
        public boolean accepted() {
            return preferences().getBoolean(CONSENT_KEY, false);
        }

        @Override
        public void rememberAccepted() {
            preferences().edit().putBoolean(CONSENT_KEY, true).apply();
        }
    }

    /** The consent dialog: the policy's text with its link (the page "SetPolicy" reports), accept or refuse. */
    private void askConsent(Consumer<Boolean> choice) {
        TextView message = new TextView(this);
        String text = getString(R.string.consent_message, getString(R.string.service_policy_url));
        message.setText(Html.fromHtml(text, Html.FROM_HTML_MODE_LEGACY));
        message.setMovementMethod(LinkMovementMethod.getInstance());
        int padding = (int) (20 * getResources().getDisplayMetrics().density);
        message.setPadding(padding, padding, padding, 0);
        new AlertDialog.Builder(this)
            .setTitle(R.string.consent_title)
            .setView(message)
            .setCancelable(false)
            .setPositiveButton(R.string.consent_accept, (dialog, which) -> choice.accept(true))
            .setNegativeButton(R.string.consent_refuse, (dialog, which) -> choice.accept(false))
            .show();
    }

    /** The device's services; HostServices calls them on the UI thread. */
    private final class AndroidDevice implements HostServices.Device {
        @Override
        public void openUrl(String url) {
            try {
                startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)));
            } catch (ActivityNotFoundException e) {
                Log.w(TAG, "no browser for " + url);
            }
        }

        @Override
        public void quit() {
            finishAndRemoveTask();
        }

        @Override
        public boolean clearData() {
            // The system clears every file, database and preference of the app, then ends its process: nothing
            // of the game is left running on data that is gone.
            ActivityManager manager = (ActivityManager) getSystemService(Context.ACTIVITY_SERVICE);
            return manager != null && manager.clearApplicationUserData();
        }
    }

    // --- the host methods, by the names the game calls (docs/host-contract.md) ---

    public void ShowADOnStart() { services().showAd("ShowADOnStart"); }
    public void ShowADOnPlay() { services().showAd("ShowADOnPlay"); }
    public void ShowADOnAnyWhere() { services().showAd("ShowADOnAnyWhere"); }
    public void ShowADOnSetting() { services().showAd("ShowADOnSetting"); }
    public void ShowADOnFinish() { services().showAd("ShowADOnFinish"); }
    public void ShowADOnPause() { services().showAd("ShowADOnPause"); }
    public void ShowADOnBack() { services().showAd("ShowADOnBack"); }
    public void ShowOPPO() { services().showAd("ShowOPPO"); }
    public void ShowVIVO() { services().showAd("ShowVIVO"); }
    public void ShowTestNative() { services().showAd("ShowTestNative"); }
    public void ShowTestChaPing() { services().showAd("ShowTestChaPing"); }
    public void Show233() { services().showAd("Show233"); }
    public void ShowSanXing() { services().showAd("ShowSanXing"); }
    public void ShowTestTable() { services().showAd("ShowTestTable"); }
    public void ShowOV() { services().showAd("ShowOV"); }

    public void ShowVideo(String objectName, String method, String value) {
        services().showVideo(objectName, method, value);
    }

    public void VeltExit() { services().exit(); }
    public void MoreGame() { services().moreGame(); }
    public void Policy() { services().policy(); }

    public void SetEmail(String objectName, String method, String testValue) {
        services().setEmail(objectName, method, testValue);
    }

    public void SetMoreGame(String objectName, String method, String testValue) {
        services().setMoreGame(objectName, method, testValue);
    }

    public void SetPolicy(String objectName, String method, String testValue) {
        services().setPolicy(objectName, method, testValue);
    }

    public void CleanPackageData() { services().cleanPackageData(); }
}
