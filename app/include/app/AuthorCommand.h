#pragma once
// `ricochet author`: the level editor's set-up operations on scene files, written back in place.
//
//   ricochet author --reset OBJECT SCENE     the editor set-up (`reset`) of every component of OBJECT
//   ricochet author --reset --all SCENE      the same for every component of every object of SCENE
//   ricochet author --layout-chain OBJECT SCENE   lays out the Chain on OBJECT between its anchors
//                                                 (app/ChainLayout.h)
//   ricochet author --new-level NAME [--from LEVEL] [--budget N] [--title TEXT] [--hint TEXT]
//                                     adds NAME as the next level (app/AuthorNewLevel.h)
//
// SCENE is a scene file or a scene name of the project's build list; OBJECT is an object's name, or a path of
// names from a root ("Canvas/MenuUI/MoreGame") when the name alone is ambiguous.
//
// The scene is built (not brought live: no awake, no start) with every type registered, the operation runs on
// it, and the file is written back through the scene writer. Only the root objects whose written form the
// operation changed are replaced; every other root keeps its text exactly, so the diff shows what the
// operation did and a second run changes nothing.
//
// A new operation is one SceneEdit function and one row of the operation table in AuthorCommand.cpp.
#include <functional>
#include <memory>
#include <string>

#include "app/Subcommand.h"

namespace rc {
class Engine;
class Scene;
}  // namespace rc

namespace rc::app {

// An operation on a built scene. `object` is OBJECT, or "" when the operation runs on the whole scene (--all).
// Returns "" on success, else what went wrong (nothing is written then).
using SceneEdit = std::function<std::string(Engine& engine, Scene& scene, const std::string& object)>;

struct AuthorOutcome {
  int exitStatus = 0;    // 0 done, 1 the operation or the file failed, 2 an unknown level
  std::string message;   // what was done, or what went wrong
  bool changed = false;  // the file was rewritten
};

// An engine for editing scene files on `assetDir`: every type registered, no services; a scene built with it is
// never brought live. Throws LoadError when the project file is bad.
std::unique_ptr<Engine> editingEngine(const std::string& assetDir);

// Loads `scene` (a file or a build-list name) with the project of `assets` (empty: found as for play), runs
// `edit` and writes the file back when anything changed.
AuthorOutcome authorScene(const std::string& assets, const std::string& scene, const std::string& object,
                          const SceneEdit& edit);

// The operations.
std::string resetObject(Engine& engine, Scene& scene, const std::string& object);  // "" object: every object

void addAuthorCommand(CLI::App& program, Action& action);

}  // namespace rc::app
