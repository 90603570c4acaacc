// ricochet: the game's program. Subcommands in app/*Command.cpp; see Subcommand.h. Exit statuses: README.md,
// "Exit status".
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>

#include "app/AuthorCommand.h"
#include "app/BuildVersion.h"
#include "app/ErrorOutput.h"
#include "app/ProgramSetup.h"
#include "app/Subcommand.h"
#include "platform/core/Log.h"

namespace {

std::string versionText() {
  std::string text = "ricochet " RICOCHET_VERSION;
  if (*RICOCHET_COMMIT) text += " (commit " RICOCHET_COMMIT ")";
  return text;
}

// A usage error: the usage line of the command at fault and one sentence, the status every command uses.
int usageError(CLI::App& program, const CLI::ParseError& e) {
  CLI::App* at = &program;
  std::string name = "ricochet";
  while (!at->get_subcommands().empty()) {
    at = at->get_subcommands().front();
    name += " " + at->get_name();
  }
  std::string usage = CLI::Formatter().make_usage(at, name);
  std::fputs(usage.c_str(), stderr);
  rc::app::printError(name, rc::Error(std::string(e.what()) + "; see '" + name + " --help'"));
  return rc::app::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App program{"Ricochet: a 2D physics puzzle game", "ricochet"};
  program.require_subcommand(0, 1);
  program.fallthrough();  // -v and --version after the subcommand's name too
  bool verbose = false;
  program.add_flag("-v,--verbose", verbose,
                   "Show the game's log on standard error (play and replay also keep it "
                   "in $XDG_STATE_HOME/ricochet/ricochet.log)");
  program.set_version_flag("--version", versionText(), "Print the program's version (and its commit) and exit");
  program.footer(
      "Assets: --assets DIR, else $RICOCHET_ASSETS, else the data installed or copied beside the "
      "program, else ./assets. Exit status: 0 done, 1 a file missing, bad or not written (or the run "
      "failed), 2 a usage error or an unknown level.");
  rc::app::Action action;
  rc::app::addPlayCommand(program, action);
  rc::app::addShotCommand(program, action);
  rc::app::addRunCommand(program, action);
  rc::app::addSoakCommand(program, action);
  rc::app::addReplayCommand(program, action);
  rc::app::addAuthorCommand(program, action);
  rc::app::addSolveCommand(program, action);
  rc::app::addLevelsCommand(program, action);
  rc::app::addComponentsCommand(program, action);
  try {
    program.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return program.exit(e);  // --help, --version
  } catch (const CLI::ParseError& e) {
    return usageError(program, e);
  }
  // Quiet by default: the commands print their own results and errors; the game's log is for -v (and, in a
  // window, for the session's log file).
  rc::Log::setStderr(verbose);
  // The engine guards every call into game code; what still escapes (the program's own set-up, a failed
  // allocation) ends the program with a message and a status instead of std::terminate.
  try {
    if (!action) return rc::app::runPlay({}, {});  // no subcommand: play from build index 0
    return action();
  } catch (const std::exception& e) {
    rc::app::printError("ricochet", rc::Error(e.what()).under("stopped by an unexpected error"));
  } catch (...) {
    rc::app::printError("ricochet", rc::Error("stopped by an unexpected error"));
  }
  return 70;  // EX_SOFTWARE
}
