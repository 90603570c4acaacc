/*
 * Draws a level's hint as a marker and a fading line from the gun's pivot towards the aim point.
 * Everything is built once in start, so whoever adds the component must set aim before start runs,
 * as Jov_InGameUI does; later changes to the fields move nothing.
 */
#include "game/core/HintGhost.h"

#include <algorithm>

#include "game/core/Jov_CannonController.h"
#include "game/core/Player.h"
#include "game/core/PlayerControl.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/PolylineDrawer.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// Where every shot's line starts: the standard gun's pivot, a cannon's, or the click gun's own place.
const rc::SceneObject* pivotOf(rc::Engine& e) {
  // The order sets the priority when a scene has several guns. A gun whose CannonDir is empty is
  // passed over, and the search goes on with the next kind.
  if (auto* gun = e.findObjectOfType<PlayerControl>(); gun && gun->CannonDir) return gun->CannonDir.get();
  if (auto* cannon = e.findObjectOfType<Jov_CannonController>(); cannon && cannon->CannonDir)
    return cannon->CannonDir.get();
  if (auto* click = e.findObjectOfType<Player>()) return &click->object();
  return nullptr;
}

}  // namespace

void HintGhost::start() {
  const rc::Color ghost{0.55f, 0.95f, 1.0f, 0.85f};
  rc::SceneObject& marker = engine().createObject("HintMarker", &object());
  auto& sprite = marker.addComponent<rc::SpriteRenderer>();
  sprite.sprite = rc::Sprite(kMarkerSprite);
  sprite.color = ghost;
  sprite.sortingOrder = kSortingOrder;
  // The aim itself is the fallback place: the marker stays here when there is no gun, or when the
  // pivot and the aim coincide.
  marker.placement().setPosition(aim);
  const rc::SceneObject* pivot = pivotOf(engine());
  if (!pivot) return;
  const rc::Vec3 from = pivot->placement().position();
  const rc::Vec3 way = aim - from;
  const float length = way.length();
  // Guards the two divisions by length below.
  if (length < 1e-3f) return;
  // With a length of 8 and a markerReach of 5 the factor is 5/8, so the marker stands 5 units from
  // the pivot. A reach beyond the aim gives a factor of 1, so the marker never overshoots it.
  marker.placement().setPosition(from + way * (std::min(markerReach, length) / length));
  auto& line = object().addComponent<rc::PolylineDrawer>();
  line.width = 0.12f;
  line.startColor = ghost;
  line.endColor = rc::Color{ghost.r, ghost.g, ghost.b, 0.1f};
  line.sortingOrder = kSortingOrder;
  line.positions = {from, from + way * (std::min(stretch, length) / length)};
}

RC_REGISTRATION(HintGhost) {
  types.component<HintGhost>("HintGhost")
      .field("aim", &HintGhost::aim, "world units: where the finger lifts for the first shot of the level's win")
      .field("stretch", &HintGhost::stretch, "world units of the aim's path shown from the gun's pivot")
      .field("markerReach", &HintGhost::markerReach, "world units from the pivot to the marker on that line");
}
