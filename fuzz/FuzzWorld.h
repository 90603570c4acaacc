#pragma once
// FuzzWorld: what every fuzz target shares — the shipped assets, a private copy of them per fuzzing process to
// plant an input file in, and headless engines made exactly as the program makes them (every platform, game and
// publisher type registered, the platform's services installed, settings in the private folder).
//
// One fuzzing process, one thread. The private folder is removed when the process exits normally.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"

namespace rc::fuzz {

class FuzzWorld {
public:
  // The shipped asset folder of the source tree.
  static const std::filesystem::path& shippedAssets();
  // This process's copy of the shipped assets, made on first use; a target may overwrite any file in it and
  // should put back what it changed (restore()).
  static const std::filesystem::path& scratchAssets();
  // A folder of this process for other files (settings databases), emptied by clearScratch().
  static const std::filesystem::path& scratchDir();
  static void clearScratch();

  // Turns the log's stderr output off (fuzzing prints only what libFuzzer says).
  static void quiet();
  // A headless engine on `assetDir` (the scratch copy by default) with a fresh settings file unless one is given.
  // Throws LoadError when the project file is refused.
  static std::unique_ptr<Engine> engine(const std::filesystem::path& assetDir = scratchAssets(),
                                        const std::string& settingsPath = {});
  // Runs `frames` frames of 1/60 s.
  static void run(Engine& engine, int frames);

  static void write(const std::filesystem::path& file, std::string_view bytes);
  // Puts the shipped version of `relative` (e.g. "templates/Box.json") back into the scratch copy, or removes
  // the file when nothing of that name ships.
  static void restore(const std::filesystem::path& relative);
};

}  // namespace rc::fuzz
