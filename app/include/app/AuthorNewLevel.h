#pragma once
// AuthorNewLevel: `ricochet author --new-level NAME [--from LEVEL] [--budget N] [--title TEXT] [--hint TEXT]`.
// Makes NAME a level of the game in one step, in the assets folder it is given:
//
//   - the scene file scenes/NAME.json: a copy of LEVEL's scene file with --from; without it the file must
//     already be there (the author copied and edited it by hand);
//   - the build-list entry in project.json, right after the last level (so the grid counts it as the next
//     level and whatever follows the levels, the demo scene, stays last);
//   - the level data's entry (resources/LevelData.json) at the same build index, so the entries after it move
//     one place along with their scenes: the budget (--budget; default the copied level's, else 2), the name
//     players see (--title; default none: the grid shows the number alone), the hint line (--hint) and a par of
//     0 (unknown: the stars count the budget less one until the solver's best is written there).
//
// NAME starts with "Level" (the game counts those scenes as its levels) and is made of letters, digits, '_'
// and '-'. Nothing is written unless every check passes first: NAME new to the build list, LEVEL in it, the
// scene loading with the game's types, the project and the level data readable. A second run with the same
// NAME is refused and touches nothing.
//
// The project file keeps its layout (one scene a line); the level data is written in its own (indent 1).
#include <functional>
#include <optional>
#include <string>

#include "app/AuthorCommand.h"

namespace rc::app {

class AuthorNewLevel {
public:
  struct Request {
    std::string assets;         // assets folder; "" = found as for play
    std::string name;           // NAME
    std::string from;           // a scene of the build list to copy; "" = scenes/NAME.json is already there
    std::optional<int> budget;  // shots (1..99)
    std::string title;          // the name players see
    std::string hint;           // the one line shown while it is played
  };

  // Writes `text` as the whole of `path`; returns "" or what went wrong. Every file this command writes goes
  // through it, so the way files are written can change in one place.
  using WriteFile = std::function<std::string(const std::string& path, const std::string& text)>;
  static std::string writeWhole(const std::string& path, const std::string& text);

  // Runs the request. Exit status 0 done, 1 a file could not be read, loaded or written, 2 a bad request.
  static AuthorOutcome run(const Request& request, const WriteFile& write = writeWhole);
};

}  // namespace rc::app
