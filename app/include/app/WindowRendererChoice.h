#pragma once
// The window's renderer, chosen before the window is made (SDL reads these hints when it makes the window's
// surface and its renderer). On a Linux desktop without a GPU device node (a virtual display, a container, a
// machine without a graphics driver), the OpenGL a window would get is a software rasteriser (Mesa's llvmpipe):
// loading it costs about 90 ms of the start and 85 MB of memory, and SDL's own software renderer draws the same
// frames sooner. So there the window draws with SDL's software renderer straight into its surface. A renderer
// named in the environment (SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION) always wins; a phone is untouched.
#include <string>

namespace rc::app {

// True when the device folder (normally /dev/dri) holds a GPU node (renderD* or card*).
bool gpuDevicePresent(const std::string& deviceFolder = "/dev/dri");

// Sets SDL's default-priority renderer hints for a window on this machine; returns a line saying what was chosen
// and why (empty where the choice is left to SDL). Call before SDL_CreateWindow.
std::string chooseWindowRenderer(const std::string& deviceFolder = "/dev/dri");

}  // namespace rc::app
