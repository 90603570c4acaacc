// Installs the fx services: tweens and the fade (the fade after the graphics service, to draw its cover).
#include "platform/core/Engine.h"
#include "platform/fx/Fade.h"
#include "platform/fx/TweenSystem.h"

namespace rc {

void installFxServices(Engine& engine) {
  engine.addService(std::make_unique<TweenSystem>());
  engine.addService(std::make_unique<Fade>(engine));
}

}  // namespace rc
