package com.ricochet.game;

import android.app.Activity;

import ricochet.host.HostServices;

/**
 * The store channel this flavour is built for: here the standard one, which has no ad SDK (the game shows no
 * ads and grants every reward). Each product flavour has its own StoreChannel in src/FLAVOUR/java/com/ricochet/game/,
 * which starts that channel's ad SDK (docs/android.md, "A store channel").
 */
final class StoreChannel {
    private StoreChannel() {}

    /** Starts the channel's ad network; called once, on the UI thread, after the player accepted the privacy policy. */
    static HostServices.AdNetwork startAds(Activity activity) {
        return HostServices.NO_ADS;
    }
}
