// The render area's part of the platform's start-up: its component types and its service.
#include "platform/core/Engine.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/PolylineDrawer.h"
#include "platform/render/RenderBackends.h"
#include "platform/render/SpriteRenderer.h"

namespace rc {

// Pairs each field name with a member pointer, one chain per component type. The strings are
// separate from the C++ names: renaming a member leaves the registered name as it was, and a new
// member stays unknown to the registry until a line is added here.
void registerRenderTypes(TypeRegistry& types) {
  types.component<Camera>("Camera")
      .field("orthographicSize", &Camera::orthographicSize)
      .field("background", &Camera::background)
      .field("depth", &Camera::depth)
      .field("isMain", &Camera::isMain);
  types.component<SpriteRenderer>("SpriteRenderer")
      .field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY)
      .field("sortingOrder", &SpriteRenderer::sortingOrder)
      .field("size", &SpriteRenderer::size);
  // The numbers for Blend and Fixed are written by hand, so a change to the values of GradientMode
  // has to be carried over here. The draw's scratch lists are left out because they hold no state.
  types.component<PolylineDrawer>("PolylineDrawer")
      .field("positions", &PolylineDrawer::positions)
      .field("width", &PolylineDrawer::width)
      .field("startColor", &PolylineDrawer::startColor)
      .field("endColor", &PolylineDrawer::endColor)
      .field("gradient", &PolylineDrawer::gradient)
      .enumField("gradientMode", &PolylineDrawer::gradientMode, {{"Blend", 0}, {"Fixed", 1}})
      .field("materialColor", &PolylineDrawer::materialColor)
      .field("useWorldSpace", &PolylineDrawer::useWorldSpace)
      .field("loop", &PolylineDrawer::loop)
      .field("sortingOrder", &PolylineDrawer::sortingOrder);
  // Registers the burst's settings alone; the live particles, the random generator and the played
  // and seeded flags are private run-time state.
  types.component<ParticleEffect>("ParticleEffect")
      .field("count", &ParticleEffect::count)
      .field("lifetime", &ParticleEffect::lifetime)
      .field("lifetimeVariation", &ParticleEffect::lifetimeVariation)
      .field("speed", &ParticleEffect::speed)
      .field("speedVariation", &ParticleEffect::speedVariation)
      .field("direction", &ParticleEffect::direction)
      .field("spread", &ParticleEffect::spread)
      .field("gravity", &ParticleEffect::gravity)
      .field("startSize", &ParticleEffect::startSize)
      .field("endSize", &ParticleEffect::endSize)
      .field("startColor", &ParticleEffect::startColor)
      .field("endColor", &ParticleEffect::endColor)
      .field("sprite", &ParticleEffect::sprite)
      .field("playOnAwake", &ParticleEffect::playOnAwake)
      .field("destroyWhenDone", &ParticleEffect::destroyWhenDone)
      .field("sortingOrder", &ParticleEffect::sortingOrder)
      .field("seed", &ParticleEffect::seed);
  types.component<Animator>("Animator")
      .field("target", &Animator::target)
      .field("frameRate", &Animator::frameRate)
      .field("speed", &Animator::speed)
      .field("parameters", &Animator::parameters)
      .field("clips", &Animator::clips);
}

void installRenderService(Engine& engine) {
  // Graphics starts on a null renderer of the engine's screen size, so sizes and text measures
  // work before there is a window. The asset folder, font and reference resolution are read at
  // this moment, so they have to be set on the engine beforehand.
  engine.addService(std::make_unique<Graphics>(makeNullRenderer(engine.screenSize(), renderAssetsFor(engine))));
}

}  // namespace rc
