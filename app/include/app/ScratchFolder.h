#pragma once
// ScratchFolder: a folder of this process's own in the system's temporary directory, for files that must not
// be the player's (the settings file of a scenario run, a soak, a screenshot, a replay or a solver's world).
// Made on construction by mkdtemp as ricochet-<kind>-<pid>-<random>, readable by this user only, removed with
// all it holds on destruction. Declare it before the engine that keeps a file in it open, so that the engine
// goes first.
//
// A process killed before its destructors ran leaves its folders behind: making a folder first sweeps the
// stale ones, that is every ricochet-<kind>-<pid>-<suffix> in the temporary directory that is a real folder
// (not a link) of this user and whose process <pid> no longer exists.
#include <filesystem>
#include <string>

namespace rc::app {

class ScratchFolder {
public:
  // Throws std::filesystem::filesystem_error when the folder cannot be made.
  explicit ScratchFolder(const std::string& kind);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return dir_; }
  std::string file(const std::string& name) const { return (dir_ / name).string(); }

  // Removes the folders of `kind` that process `pid` left: only a process that died before its destructors
  // ran leaves any.
  static void removeLeftBy(const std::string& kind, int pid);
  // Removes the stale folders in `tmp` (see above); returns how many.
  static int sweepStale(const std::filesystem::path& tmp);

private:
  std::filesystem::path dir_;
};

}  // namespace rc::app
