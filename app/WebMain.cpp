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
#include <vector>

#include <nlohmann/json.hpp>

#include "app/WatchedValue.h"
#include "app/WebHost.h"
#include "app/WindowSession.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/LayoutRect.h"

// Writes the persisted folder back to IndexedDB (one write at a time; a change made meanwhile is written by the
// next call). The page's pre.js defines it.
EM_JS(void, ricochet_web_persist, (), { Module['ricochetPersist'](); });
// Tells the page the game has drawn its first frame, and that it ended (with its exit status).
EM_JS(void, ricochet_web_started, (), {
  if (Module['ricochetStarted']) Module['ricochetStarted']();
});
EM_JS(void, ricochet_web_ended, (int status), {
  if (Module['ricochetEnded']) Module['ricochetEnded'](status);
});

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
  std::string answer;           // the last probe's answer, which the page reads before its next call
  std::vector<double> frameMs;  // each frame's time in the session since the page last took them (bounded)
};

constexpr size_t kMaxFrameTimes = 36000;  // ten minutes at 60 frames a second

// The page's one game: main makes it, the page's loop and its probes use it, it lives as long as the page.
WebGame& webGame() {
  static WebGame game;
  return game;
}

// A probe's answer as JSON text, kept until the next probe. null when the game is not running.
const char* answer(const nlohmann::ordered_json& value) {
  webGame().answer = value.dump();
  return webGame().answer.c_str();
}

rc::Engine* runningEngine() { return webGame().session ? webGame().session->engine() : nullptr; }

void frame(void* arg) {
  auto* game = static_cast<WebGame*>(arg);
  const double start = emscripten_get_now();
  const bool going = game->session->frame();
  if (game->frameMs.size() < kMaxFrameTimes) game->frameMs.push_back(emscripten_get_now() - start);
  if (!going) {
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

// The page's probes of the running game, as the scenario runner reads it: what a browser test (or a person at the
// page's console) needs to find a button, aim at a world point and see what happened. Points are the engine's
// screen points (pixels of the game area, origin bottom-left).
extern "C" {

// {"scene": name, "frame": n, "screen": [w, h]}
EMSCRIPTEN_KEEPALIVE const char* ricochet_web_state() {
  rc::Engine* engine = runningEngine();
  if (!engine) return answer(nullptr);
  rc::Vec2 screen = engine->screenSize();
  return answer(
      {{"scene", engine->activeSceneName()}, {"frame", engine->frameCount()}, {"screen", {screen.x, screen.y}}});
}

// The time each frame took in the session (its events, the engine's frame and the draw), in milliseconds, since
// the last call; they are given once.
EMSCRIPTEN_KEEPALIVE const char* ricochet_web_frame_times() {
  nlohmann::ordered_json times = webGame().frameMs;
  webGame().frameMs.clear();
  return answer(times);
}

// A watched value ("#Name.active", "Type.field": app/WatchedValue.h): {"value": v} or {"errors": [...]}.
EMSCRIPTEN_KEEPALIVE const char* ricochet_web_watch(const char* key) {
  rc::Engine* engine = runningEngine();
  if (!engine) return answer(nullptr);
  std::vector<std::string> errors;
  nlohmann::ordered_json value = rc::app::readWatch(*engine, key ? key : "", errors);
  if (!errors.empty()) return answer({{"errors", errors}});
  return answer({{"value", value}});
}

// The centre of the named active object's screen rectangle (what a click on it presses), or null.
EMSCRIPTEN_KEEPALIVE const char* ricochet_web_object_point(const char* name) {
  rc::Engine* engine = runningEngine();
  rc::SceneObject* object = engine && name ? engine->find(name) : nullptr;
  if (!object) return answer(nullptr);
  rc::Rect r = rc::LayoutRect::screenRectOf(*object);
  return answer({r.x + r.w / 2, r.y + r.h / 2});
}

// The screen point the main camera shows world point (x, y) at, or null without a camera.
EMSCRIPTEN_KEEPALIVE const char* ricochet_web_world_point(float x, float y) {
  rc::Engine* engine = runningEngine();
  rc::Camera* camera = engine ? rc::Camera::main(*engine) : nullptr;
  if (!camera) return answer(nullptr);
  rc::Vec2 p = camera->worldToScreen(rc::Vec3{x, y, 0}).xy();
  return answer({p.x, p.y});
}

}  // extern "C"

int main(int /*argc*/, char* /*argv*/[]) {
  ricochet_web_keep_sdl_helpers();
  rc::app::WindowSessionOptions options;
  options.assets = "/assets";
  options.settingsPath = kSettings;
  options.stopOnSignals = false;  // a page has no signals
  options.makeHost = [] { return std::make_unique<rc::app::WebHost>(); };
  // Lives for the page's life: main returns to the browser while the page's loop goes on calling frame().
  WebGame* game = &webGame();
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
