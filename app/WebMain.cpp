// The browser's entry point. The page (app/web/shell.html) has loaded the packed assets to /assets and the font
// to /fonts, and app/web/pre.js has mounted the persisted folder /persist (IndexedDB) and read it back before
// main runs. The game runs the desktop's window session, one frame per browser frame: the page's main loop
// calls back and the session must never block. Built only by the browser build (cmake/Web.cmake).
#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/WebHost.h"
#include "app/WindowSession.h"
#include "platform/core/Engine.h"

// Writes the persisted folder back to IndexedDB (one write at a time; a change made meanwhile is written by the
// next call). The page's pre.js defines it.
EM_JS(void, ricochet_web_persist, (), { Module['ricochetPersist'](); });
// Tells the page the game has drawn its first frame, and that it ended (with its exit status).
EM_JS(void, ricochet_web_started, (), { if (Module['ricochetStarted']) Module['ricochetStarted'](); });
EM_JS(void, ricochet_web_ended, (int status), { if (Module['ricochetEnded']) Module['ricochetEnded'](status); });

// app/web/library.js: links the emscripten helpers SDL's JavaScript calls.
extern "C" void ricochet_web_keep_sdl_helpers();

namespace {

constexpr const char* kSettings = "/persist/settings.db";

// What the settings store's files look like now: a commit changes the database or its write-ahead log.
std::string settingsStamp() {
  std::string stamp;
  for (const char* suffix : {"", "-wal"}) {
    struct stat st {};
    if (stat((std::string(kSettings) + suffix).c_str(), &st) == 0)
      stamp += std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
               std::to_string(st.st_mtim.tv_nsec) + ";";
  }
  return stamp;
}

// The session and what the page's loop needs between frames.
struct WebGame {
  std::unique_ptr<rc::app::WindowSession> session;
  std::string persisted;  // settingsStamp() when the folder was last written back
  bool started = false;
};

void frame(void* arg) {
  auto* game = static_cast<WebGame*>(arg);
  if (!game->session->frame()) {
    int status = game->session->finish();
    emscripten_cancel_main_loop();
    ricochet_web_ended(status);
    return;
  }
  if (!game->started) {
    game->started = true;
    ricochet_web_started();
  }
  // The store commits at the end of a frame that changed a setting; the page writes it back to IndexedDB
  // then, so a reload (or a closed tab) keeps every committed change.
  if (std::string stamp = settingsStamp(); stamp != game->persisted) {
    game->persisted = stamp;
    ricochet_web_persist();
  }
}

}  // namespace

int main(int /*argc*/, char* /*argv*/[]) {
  ricochet_web_keep_sdl_helpers();
  rc::app::WindowSessionOptions options;
  options.assets = "/assets";
  options.settingsPath = kSettings;
  options.stopOnSignals = false;  // a page has no signals
  options.makeHost = [] { return std::make_unique<rc::app::WebHost>(); };
  // Lives for the page's life: main returns to the browser while the page's loop goes on calling frame().
  static WebGame web;
  WebGame* game = &web;
  game->session = std::make_unique<rc::app::WindowSession>(std::move(options));
  if (!game->session->start()) {
    std::fprintf(stderr, "ricochet: the game could not start\n");
    ricochet_web_ended(1);
    return 1;
  }
  game->persisted = settingsStamp();
  emscripten_set_main_loop_arg(frame, game, 0, 1);
  return 0;
}

#endif  // __EMSCRIPTEN__
