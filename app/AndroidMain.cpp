// The phone's entry point. SDL's Android activity (android/app/src/main/java/.../RicochetActivity.java,
// a subclass of SDL's SDLActivity) loads libmain.so and calls SDL_main on its own game thread; SDL_main.h
// turns this `main` into that SDL_main. Built only by the Android build (cmake/Android.cmake); the desktop
// build's check (scripts/check-android) compiles it with the Android defines.
#ifdef __ANDROID__

#include <SDL.h>
#include <SDL_main.h>
#include <SDL_system.h>

#include <memory>
#include <string>

#include "app/AssetUnpacker.h"
#include "app/WindowSession.h"
#include "platform/core/Log.h"
#include "platform/host/JniHost.h"

int main(int /*argc*/, char* /*argv*/[]) {
  // The back button is the game's (BackKey steps back through the menus and asks before quitting): trapped,
  // it arrives as the "AC Back" key instead of closing the activity from any scene.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // In the background SDL holds the game's thread inside its event poll until the activity resumes (and pauses
  // its audio device). It does so only after the session's loop has taken the background events, so the frame
  // that holds the level, pauses the sounds and writes the settings (AppLifecycle) runs before it sleeps.
  SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "1");
  const char* storage = SDL_AndroidGetInternalStoragePath();
  if (!storage) {
    SDL_Log("ricochet: no internal storage: %s", SDL_GetError());
    return 1;
  }
  const std::string root = storage;
  rc::Result<rc::app::UnpackCounts> unpacked = rc::app::unpackAssets("", root + "/assets");
  if (!unpacked) {
    SDL_Log("ricochet: the game's assets could not be unpacked: %s", unpacked.error().text().c_str());
    return 1;
  }
  SDL_Log("ricochet: assets ready (%d copied, %d unchanged)", unpacked->copied, unpacked->unchanged);

  rc::app::WindowSessionOptions session;
  session.assets = root + "/assets";
  session.settingsPath = root + "/settings.db";
  session.phone = true;
  session.stopOnSignals = false;  // Android owns the process's signals
  // The activity that started us is the host: ads and services are its methods, called by name over JNI.
  session.makeHost = []() -> std::unique_ptr<rc::Host> {
    rc::Result<std::unique_ptr<rc::JniHost>> host = rc::JniHost::startAndroid();
    if (!host) {
      rc::Log::warning("ricochet: no host activity (" + host.error().text() + "); ads and services are off");
      return nullptr;
    }
    return std::move(*host);
  };
  return rc::app::runWindowSession(session);
}

#endif  // __ANDROID__
