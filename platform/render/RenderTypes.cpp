// The render area's part of the platform's start-up: its component types and its service.
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderBackends.h"

namespace rc {

void registerRenderTypes(TypeRegistry& types) {
  RC_RUN_REGISTRATION(Camera);
  RC_RUN_REGISTRATION(SpriteRenderer);
  RC_RUN_REGISTRATION(PolylineDrawer);
  RC_RUN_REGISTRATION(ParticleEffect);
  RC_RUN_REGISTRATION(Animator);
}

void installRenderService(Engine& engine) {
  // Graphics starts on a null renderer of the engine's screen size, so sizes and text measures
  // work before there is a window. The asset folder, font and reference resolution are read at
  // this moment, so they have to be set on the engine beforehand.
  engine.addService(std::make_unique<Graphics>(makeNullRenderer(engine.screenSize(), renderAssetsFor(engine))));
}

}  // namespace rc
