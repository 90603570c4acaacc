/*
 * Judges the GPU by directory entry names alone, opening no device, and turns a miss into SDL
 * hints plus a line for the caller to log; the hints are process-wide state.
 */
#include "app/WindowRendererChoice.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace rc::app {

bool gpuDevicePresent(const std::string& deviceFolder) {
  std::error_code ec;
  // A missing or unreadable folder sets ec instead of throwing, so it ends the loop and counts as
  // no GPU.
  for (std::filesystem::directory_iterator it(deviceFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // rfind from position 0 is a prefix test: "card0" and "renderD128" match, "by-path" does not.
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
  }
  return false;
}

std::string chooseWindowRenderer(const std::string& deviceFolder) {
#if defined(__linux__) && !defined(__ANDROID__)
  if (gpuDevicePresent(deviceFolder)) return {};
  // Default priority: the environment's own SDL_RENDER_DRIVER / SDL_FRAMEBUFFER_ACCELERATION override these.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // Read back rather than assumed: with SDL_RENDER_DRIVER=opengl in the environment, the line
  // names opengl.
  const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  return std::string("render: no GPU device in ") + deviceFolder + ": the window draws with the '" +
         (chosen ? chosen : "software") + "' renderer";
#else
  (void)deviceFolder;
  return {};
#endif
}

}  // namespace rc::app
