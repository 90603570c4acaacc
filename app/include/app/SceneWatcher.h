#pragma once
// SceneWatcher: `ricochet play --watch`. Watches the files the active scene is made from — its scene file,
// every template it names and every sprite it or those templates name — and, when one of them changes, has
// the window reload the scene from the files, templates and sprites read again; the window, the settings and
// the host stay.
//
// It polls the files' modification times and sizes, a few times a second (`kInterval`): a scene names a few
// dozen files, a look at them costs microseconds, and polling needs no new library and behaves the same on
// every file system (an editor that saves by writing a new file and renaming it over the old one is seen as
// a change, which an inotify watch on the old file would lose).
//
// A name is taken to be a template or a sprite when some string of the scene (or of a template it names) is
// (after a leading '$' or '@', as in "$Box") the stem of a file in templates/ (.json) or sprites/ (.svg): the watcher needs no knowledge of the fields
// that hold them, and a string that merely happens to match costs one more file to look at.
//
// Main thread only. The watcher follows the active scene: when the game moves to another scene, that scene's
// files are watched from then on (a move is not a change).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rc {
class Engine;
}

namespace rc::app {

class SceneWatcher {
public:
  static constexpr std::chrono::milliseconds kInterval{250};

  explicit SceneWatcher(std::string assetDir);

  // Watches `sceneFile` (a path relative to the assets folder, as the build list gives it) from now on: its
  // files as they are now are the reference. Another call with the same file changes nothing.
  void watch(const std::string& sceneFile);
  // Looks at the watched files now. True when one changed since the last look (or since watch), and then
  // reads the list of names again (an edit may name other templates or sprites).
  bool changed();
  // The window's per-frame call: follows the active scene and, at most once per kInterval, calls changed().
  bool poll(Engine& engine, std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());
  // Reloads the active scene with its templates and sprites read from their files again. Outside a frame.
  static void reload(Engine& engine);

  // The files watched (absolute or relative to the working directory, as the assets folder was given).
  std::vector<std::string> files() const;
  // The file found changed by the last changed() that returned true.
  const std::string& lastChange() const { return lastChange_; }

private:
  struct Stamp {
    std::filesystem::path path;
    std::filesystem::file_time_type time{};
    std::uintmax_t size = 0;
    bool exists = false;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp stampOf(const std::filesystem::path& path);
  void collect();  // the scene file and what it names, stamped now

  std::filesystem::path dir_;
  std::string sceneFile_;
  std::vector<Stamp> stamps_;
  std::string lastChange_;
  std::chrono::steady_clock::time_point next_{};
};

}  // namespace rc::app
