#pragma once
// How the level props and gun variants refuse authored data they cannot work with: one wording for the load
// check (thrown, so the scene loader names the file and object) and for the start check (logged once, after
// which the component stays idle instead of dereferencing nothing).
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace authoredrefs {

// "CannonDir is not set (the barrel)".
inline std::string unset(std::string_view field, std::string_view what) {
  return std::string(field) + " is not set (" + std::string(what) + ")";
}

// For a type's load check: throws a LoadError with the field's name when `ok` is false.
inline void require(bool ok, std::string_view field, std::string_view what) {
  if (!ok) throw rc::LoadError(unset(field, what));
}

// For a type's load check: throws "needs a <what> on the same object" unless the component's object has a C.
template <class C>
void requireBeside(const rc::Component& c, std::string_view what) {
  if (!c.object().getComponent<C>()) throw rc::LoadError("needs a " + std::string(what) + " on the same object");
}

// For start (components built in code, or whose target went away before the level began): logs
// "<Type> on '<object>': <field> is not set (<what>); <consequence>" and returns false when `ok` is false.
inline bool present(bool ok, const rc::Component& c, std::string_view type, std::string_view field,
                    std::string_view what, std::string_view consequence) {
  if (ok) return true;
  rc::Log::error(std::string(type) + " on '" + c.name() + "': " + unset(field, what) + "; " + std::string(consequence));
  return false;
}

}  // namespace authoredrefs
