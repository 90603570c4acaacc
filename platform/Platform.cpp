#include "platform/Platform.h"

#include "platform/core/Engine.h"

namespace rc {

// Each area registers its own types; one line per area.
void registerCoreTypes(TypeRegistry& types);
void registerUiTypes(TypeRegistry& types);
void registerRenderTypes(TypeRegistry& types);
void installRenderService(Engine& engine);  // the Graphics service (a null renderer until the program swaps it)
void registerAudioTypes(TypeRegistry& types);
void installAudioService(Engine& engine, bool realDevice);  // silent device unless options.audio
void installGyroscope(Engine& engine);                      // the sensor, in a window only
void installUiServices(Engine& engine);                     // needs the Graphics service installed before it
void installFxServices(Engine& engine);                     // needs the Graphics service installed before it
void installHostService(Engine& engine);                    // NoHost until the program sets a real or simulated host
void installSettingsStore(Engine& engine, const std::string& path);  // empty path: the user's data folder
void registerPhysicsTypes(TypeRegistry& types);
void installPhysicsService(Engine& engine);  // the 2D world, gravity and step from the project

void registerPlatformTypes(TypeRegistry& types) {
  registerCoreTypes(types);
  registerRenderTypes(types);
  registerAudioTypes(types);
  registerUiTypes(types);
  registerPhysicsTypes(types);
}

void installPlatformServices(Engine& engine, const PlatformOptions& options) {
  installRenderService(engine);
  installPhysicsService(engine);
  installAudioService(engine, options.audio);
  if (options.window) installGyroscope(engine);
  installUiServices(engine);
  installFxServices(engine);
  installHostService(engine);
  installSettingsStore(engine, options.settingsPath);
}

}  // namespace rc
