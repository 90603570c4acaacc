/*
 * Selects the main camera and converts between world units and screen pixels for an orthographic
 * view. One scale, pixelsPerUnit, comes from the screen height and serves both axes, so a wider
 * screen shows more world. The conversions use the camera's position but not its rotation.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace rc {

Camera* Camera::main(Engine& engine) {
  Camera* best = nullptr;
  engine.forEachObjectOfType<Camera>([&](Camera* c) {
    if (!c->isMain || !c->isActiveAndEnabled()) return;
    if (!best || c->depth < best->depth) best = c;  // ties keep the first created
  });
  return best;
}

Vec2 Camera::screenSize() const { return engine().screenSize(); }

float Camera::pixelsPerUnit() const {
  // The lower bound keeps a zero or negative size from dividing by zero or mirroring the view. A
  // size of 5 on a screen 1000 pixels high gives 100 pixels per unit.
  float size = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
  return screenSize().y / (2 * size);
}

Vec3 Camera::worldToScreen(Vec3 world) const {
  Vec3 eye = placement().position();
  Vec2 half = screenSize() / 2;
  float ppu = pixelsPerUnit();
  // The camera's position lands at the screen's centre, and y keeps its direction. z stays in
  // world units as a distance from the camera, which screenToWorld adds back.
  return {(world.x - eye.x) * ppu + half.x, (world.y - eye.y) * ppu + half.y, world.z - eye.z};
}

Vec3 Camera::screenToWorld(Vec3 screen) const {
  Vec3 eye = placement().position();
  Vec2 half = screenSize() / 2;
  float ppu = pixelsPerUnit();
  return {eye.x + (screen.x - half.x) / ppu, eye.y + (screen.y - half.y) / ppu, eye.z + screen.z};
}

CameraRay Camera::screenPointToRay(Vec2 screen) const { return {screenToWorld({screen.x, screen.y, 0}), {0, 0, 1}}; }

Vec2 Camera::viewSize() const {
  float ppu = pixelsPerUnit();
  return screenSize() / ppu;
}

Vec2 Camera::viewMin() const { return placement().position().xy() - viewSize() / 2; }

RC_REGISTRATION(Camera) {
  types.component<Camera>("Camera")
      .field("orthographicSize", &Camera::orthographicSize, "half the view height in world units")
      .field("background", &Camera::background, "what the frame is cleared to")
      .field("depth", &Camera::depth, "with several cameras the lowest depth is the main one")
      .field("isMain", &Camera::isMain, "may be the main camera (see main())");
}

}  // namespace rc
