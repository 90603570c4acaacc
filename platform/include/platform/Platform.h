#pragma once
// The platform's start-up: registers the platform's own component types and installs its services on an
// Engine. The program and the test fixture call these once per Engine, before loading a scene.
#include <string>

namespace rc {

class Engine;
class TypeRegistry;

struct PlatformOptions {
  bool window = false;       // a real SDL window (else headless)
  bool audio = false;        // a real audio device (else silent)
  std::string settingsPath;  // settings database file; empty: the user's data folder
};

void registerPlatformTypes(TypeRegistry& types);
void installPlatformServices(Engine& engine, const PlatformOptions& options);

}  // namespace rc
