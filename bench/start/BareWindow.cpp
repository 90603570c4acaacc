// The floor of a start on this machine: a bare SDL program that opens a window of the game's size, makes SDL's
// renderer for it as the game does (on a Linux desktop without a GPU device node, SDL's software renderer on the
// window surface unless the environment's SDL hints say otherwise), clears it and presents once. With
// RICOCHET_START_TIMES=1 it writes "ricochet start: first-present <unix seconds>" to standard error, as the game
// does, and then waits for SIGTERM (scripts/measure-start runs it beside `ricochet play`).
//
//   ricochet_bare_window [width height]
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

volatile std::sig_atomic_t stop = 0;
void onSignal(int) { stop = 1; }

// As the game chooses (app/WindowRendererChoice): no /dev/dri/renderD* or card*, the software renderer.
void chooseRendererAsTheGame() {
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return;
  }
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

}  // namespace

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 1280, height = argc > 2 ? std::atoi(argv[2]) : 720;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::signal(SIGTERM, onSignal);
  std::signal(SIGINT, onSignal);
  chooseRendererAsTheGame();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare window: no video: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                        SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                                  : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "bare window: no window or renderer: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 40, 48, 64, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  if (const char* v = std::getenv("RICOCHET_START_TIMES"); v && v[0] == '1') {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "ricochet start: first-present %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
  }
  while (!stop) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) stop = 1;
    SDL_Delay(10);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
