/*
 * Redraws a line every frame from the object's own world position to a fixed world point. start
 * caches the PolylineDrawer, and update does nothing without it.
 */
#include "game/objects/Jov_line.h"

#include "game/core/AuthoredRefs.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/PolylineDrawer.h"

void Jov_line::start() {
  line_ = getComponent<rc::PolylineDrawer>();
  if (!line_) rc::Log::error("Jov_line on '" + name() + "': no PolylineDrawer on the object; no line is drawn");
}

void Jov_line::update() {
  rc::PolylineDrawer* line = line_.get();
  if (!line) return;
  // The count is only ever raised, so a drawer set up with more points keeps them.
  if (line->positionCount() < 2) line->setPositionCount(2);
  line->setPosition(0, placement().position());
  line->setPosition(1, farEnd);
}

RC_REGISTRATION(Jov_line) {
  types.component<Jov_line>("Jov_line")
      .field("farEnd", &Jov_line::farEnd, "the world point the line runs to (world units)")
      .check([](Jov_line& l) { authoredrefs::requireBeside<rc::PolylineDrawer>(l, "PolylineDrawer"); });
}
