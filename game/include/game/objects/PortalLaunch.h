#pragma once
// How a portal sends a shot on: shared by Jov_InPortal and Jov_OutPortal.
//
// A launch copies the firing portal's projectile template at the world position of its launch point, turned
// like the firing portal itself, and gives the copy's body an impulse of kImpulse along the launch point's right
// axis (so its speed is kImpulse / mass). The out portal's partner launch renames the template to kRenamed
// between the copy and the impulse: later copies from that template carry the new name. What is missing (no
// template, no launch point, no body on the copy) is logged naming the portal and the field, and nothing is
// launched — a launch from the portal itself would land in its own trigger and bounce between the two for ever.
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace rc {
class Component;
class SceneObject;
}  // namespace rc

namespace portals {

inline constexpr float kImpulse = 150;          // impulse units (mass × units/s)
inline constexpr const char* kRenamed = "hey";  // the out portal's template after its first partner launch
inline constexpr std::string_view kShotWord = "Laser";

// True when `entering` is a shot a portal swallows: "Laser" in its name and not already destroyed this frame.
bool isShot(const rc::SceneObject& entering);

// Launches from `firing` (a portal component). `type` names the portal type in log lines. Returns the projectile
// launched, or nullptr when nothing was.
rc::SceneObject* launch(rc::Component& firing, std::string_view type, const rc::Template& projectile,
                        const rc::Ref<rc::SceneObject>& newPos, bool renameTemplate);

// The file check of both portal types (scene and template files): the projectile (a template with a Body) and the
// launch point belong to the portal itself and must be set. Throws rc::LoadError naming the first one missing. The
// partner is a scene object, set on each copy of a portal template, so it is checked when the portal starts
// (reportMissing).
void checkFields(const rc::Template& projectile, const rc::Ref<rc::SceneObject>& newPos);

// Logs an error for each field missing when a portal starts: the partner (a portal without one launches from its
// own NewPos, as with an inactive partner), and the others on a portal built in code.
void reportMissing(const rc::Component& portal, std::string_view type, const rc::Template& projectile,
                   const rc::Ref<rc::SceneObject>& newPos, const rc::Ref<rc::SceneObject>& partner,
                   std::string_view partnerField);

}  // namespace portals
