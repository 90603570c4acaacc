#include "game/objects/CutMouse.h"

#include "game/objects/Chain.h"
#include "game/objects/Link.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/PolylineDrawer.h"

void CutMouse::start() { trail_ = getComponent<rc::PolylineDrawer>(); }

rc::Vec3 CutMouse::pointerWorld() const {
  rc::Vec2 screen = engine().input().pointerPosition();
  rc::Vec3 p{screen.x, screen.y, 0};
  if (rc::Camera* cam = rc::Camera::main(engine())) p = cam->screenToWorld(p);
  return {p.x, p.y, 0};
}

void CutMouse::update() {
  rc::Input& in = engine().input();
  if (in.pointerPressed()) {
    // A press while game time stands still is on the panel that stopped it, not a swipe over the level.
    cutOn = engine().clock().timeScale() != 0;
    cut_ = false;
    oldMouse = pointerWorld();
  }
  if (in.pointerReleased()) {
    cutOn = false;
  } else if (cutOn) {
    currentMouse = pointerWorld();
    rc::Vec2 d = (currentMouse - oldMouse).xy();
    float length = d.length();
    rc::PhysicsWorld* physics = rc::PhysicsWorld::of(engine());
    if (physics && length > 0) {
      // Only the first shape along the stroke: a fast swipe cuts one part per frame.
      if (rc::RaycastHit hit = physics->raycast(oldMouse.xy(), d, length))
        if (rc::SceneObject* o = hit.object(); o && o->getComponent<Link>()) {
          Chain::CutMe(*o);
          cut_ = true;
        }
    }
  }
  if (rc::PolylineDrawer* t = trail_.get()) {
    if (t->positionCount() != 2) t->setPositionCount(2);
    t->setPosition(0, currentMouse);
    t->setPosition(1, oldMouse);
  }
  oldMouse = currentMouse;
}

RC_REGISTRATION(CutMouse) {
  types.component<CutMouse, SwipeCutter>("CutMouse")
      .field("cutOn", &CutMouse::cutOn, "a swipe is in progress")
      .field("oldMouse", &CutMouse::oldMouse, "z always 0")
      .field("currentMouse", &CutMouse::currentMouse, "z always 0");
}
