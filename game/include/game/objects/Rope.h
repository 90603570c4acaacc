#pragma once
// Rope: a charged wire. A decorative, physics-free cable drawn by the PolylineDrawer on the same object between
// two port objects (`startT`, `endT`). It has no collider and only follows its ports.
//
// Shape: `points` (numPoints world points, ends included) are relaxed every physics step toward a sagging
// curve: the ends snap to the ports, each interior point is pulled toward its neighbours with a strength
// interpolated from forceMin (ports dstMin or closer) to forceMax (dstMax or farther), and pushed down by
// gravity as a plain displacement. The cable settles where strength × (p[i-1] + p[i+1] − 2 p[i]) balances
// (0, 9.8) (exactly: 9.8 × (1 − strength·dt/k), the in-place sweep's share), so the sag is set by the strength
// and hardly by dt or k. With the default strengths (0) the interior just falls, so a level must set them. Drawn 0.3 units in front of the level plane.
//
// Power: HasPower lights the start port (`poweredPortCol`), tints the cable with `poweredWireCol` and starts
// the charge front, which runs from start to end in `chargeTime` seconds of game time (a hard-edged fixed
// gradient: powered up to chargePercent, dead beyond). When it arrives the end port lights up, once. Frozen
// game time holds the front. PowerDone only recolours the cable's start and end colours. Nothing in the game's
// code calls the four operations: levels do, by name (see WireSwitch).
//
// Port colours are their SpriteRenderer's colour. numPoints below 2 is refused at load; a Rope built in code
// with one is run as 2 (with a logged error). A missing port logs an error once and freezes the cable.
#include <vector>

#include "game/core/Settling.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace rc {
class PolylineDrawer;
}

class Rope : public Settling {
public:
  bool stillActing() const override { return charging; }  // the charge front still runs
  rc::Color poweredWireCol = rc::Color::clear();  // cable colour where the charge has arrived; its tint once powered
  rc::Color deadWireCol = rc::Color::clear();     // cable colour without power
  rc::Color poweredPortCol = rc::Color::clear();  // a port's colour once powered
  rc::Ref<rc::SceneObject> startT;                // start port: the first point follows its world (x, y)
  rc::Ref<rc::SceneObject> endT;                  // end port: the last point follows its world (x, y)
  int numPoints = 10;                             // cable points, ends included (at least 2)
  float forceMax = 200;                           // strength when the ports are dstMax or farther apart
  float forceMin = 0;                             // strength when the ports are dstMin or closer
  float dstMin = 0;                               // world units
  float dstMax = 0;                               // world units
  int k = 30;                                     // relaxation sub-steps per UpdateRope
  float chargeTime = 1;                           // seconds of game time for the front to run start → end

  // --- state ---
  std::vector<rc::Vec2> points;  // world units; numPoints of them once started
  bool charging = false;
  float chargePercent = 0;  // 0 → 1 (a little beyond on the last frame)

  static constexpr int kSettleRelaxations = 200;  // relaxations at start, so the first drawing already sags
  static constexpr float kGravity = 9.8f;         // units/s, applied as a displacement
  static constexpr float kDrawZ = -0.3f;          // drawn this far toward the viewer

  // Power arrives: lights the start port, tints the cable, starts the front. Callable by name.
  void HasPower();
  // Start and end colours of the cable := deadWireCol (ports keep theirs; a running charge goes on).
  void PowerDone();
  // dstMin / dstMax := the ports' current distance (for laying a level out). Callable by name.
  void SetMin();
  void SetMax();
  // One relaxation with the current time step (the fixed step inside physics steps).
  void UpdateRope();

  // The relaxation strength for the ports' current distance (0 without both ports).
  float strength() const;
  // The ports' current distance (0 without both ports).
  float portDistance() const;

  void start() override;
  void fixedUpdate() override;
  void update() override;

private:
  bool portsReady();
  void drawPoints();  // the drawer's positions := points, at kDrawZ
  rc::Vec2 portPosition(const rc::Ref<rc::SceneObject>& port) const;
  static void paintPort(const rc::Ref<rc::SceneObject>& port, rc::Color color);

  rc::Ref<rc::PolylineDrawer> drawer_;
  bool warnedPorts_ = false;
};
