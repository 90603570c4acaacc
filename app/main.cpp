// ricochet: the game's program. Subcommands in app/*Command.cpp; see Subcommand.h.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>

#include "app/AuthorCommand.h"
#include "app/Subcommand.h"

int main(int argc, char** argv) {
  CLI::App program{"Ricochet: a 2D physics puzzle game"};
  program.require_subcommand(0, 1);
  rc::app::Action action;
  rc::app::addPlayCommand(program, action);
  rc::app::addShotCommand(program, action);
  rc::app::addRunCommand(program, action);
  rc::app::addSoakCommand(program, action);
  rc::app::addReplayCommand(program, action);
  rc::app::addAuthorCommand(program, action);
  rc::app::addSolveCommand(program, action);
  CLI11_PARSE(program, argc, argv);
  // The engine guards every call into game code; what still escapes (the program's own set-up, a failed
  // allocation) ends the program with a message and a status instead of std::terminate.
  try {
    if (!action) return rc::app::runPlay({}, {});  // no subcommand: play from build index 0
    return action();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ricochet: stopped by an unexpected error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "ricochet: stopped by an unexpected error\n");
  }
  return 70;  // EX_SOFTWARE
}
