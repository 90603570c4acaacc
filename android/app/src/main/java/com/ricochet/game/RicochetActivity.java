package com.ricochet.game;

import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import android.util.Log;

import org.libsdl.app.SDLActivity;

import java.io.File;

import ricochet.host.HostBridge;
import ricochet.host.HostServices;

/**
 * The activity that hosts the game. SDL's activity runs the native game (libmain.so) on its own thread; this
 * subclass is the host the game calls by method name over JNI: every public void method below with String
 * parameters is one the game may call (the native side looks them up by name and parameter count). Each
 * forwards to {@link HostServices}, which holds the behaviour and is tested on the desktop.
 *
 * <p>A publisher's ad SDK plugs in by replacing {@link #adNetwork()}.
 */
public class RicochetActivity extends SDLActivity {
    private static final String TAG = "Ricochet";
    private HostServices services;

    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "SDL2", "main"};
    }

    /** The ad network the game's ad moments go to. Without one the game shows no ads and grants rewards. */
    protected HostServices.AdNetwork adNetwork() {
        return HostServices.NO_ADS;
    }

    private synchronized HostServices services() {
        if (services == null) {
            HostServices.Settings settings = new HostServices.Settings();
            settings.email = getString(R.string.service_email);
            settings.moreGamesUrl = getString(R.string.service_more_games_url);
            settings.policyUrl = getString(R.string.service_policy_url);
            services = new HostServices(adNetwork(), new AndroidDevice(), HostBridge::post, settings);
        }
        return services;
    }

    private final class AndroidDevice implements HostServices.Device {
        @Override
        public void openUrl(String url) {
            runOnUiThread(() -> {
                try {
                    startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)));
                } catch (ActivityNotFoundException e) {
                    Log.w(TAG, "no browser for " + url);
                }
            });
        }

        @Override
        public void quit() {
            runOnUiThread(RicochetActivity.this::finishAndRemoveTask);
        }

        @Override
        public boolean clearData() {
            // The game's own files (unpacked assets are unpacked again at the next start; the settings go).
            return deleteTree(getFilesDir()) && deleteTree(getCacheDir());
        }
    }

    private static boolean deleteTree(File dir) {
        File[] children = dir.listFiles();
        boolean ok = true;
        if (children != null) {
            for (File child : children) {
                if (child.isDirectory()) ok &= deleteTree(child);
                ok &= child.delete();
            }
        }
        return ok;
    }

    // --- the host methods, by the names the game calls ---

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
