#pragma once
// Small shared rules of the level objects: how they recognise each other and when a recorded object counts.
//
// Objects recognise each other by case-sensitive substring tests on object names (and, for friends of the
// walking stickman, on tags). A recorded object counts as present only while it is alive and not already on
// its way out (destroyed earlier in this frame), so two killers never count the same victim twice.
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace objectrules {

inline bool has(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }
inline bool nameHas(const rc::SceneObject& o, std::string_view word) { return o.nameContains(word); }
inline bool tagHas(const rc::SceneObject& o, std::string_view word) { return has(o.tag(), word); }

// Alive, and not already destroyed earlier in this frame.
inline bool present(const rc::SceneObject* o) { return o && !o->pendingDestroy(); }
inline bool present(const rc::Ref<rc::SceneObject>& r) { return present(r.get()); }

}  // namespace objectrules
