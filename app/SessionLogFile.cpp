/*
 * Sends the log to a file in the user's state folder for as long as the object lives, keeping the
 * previous session's file beside it.
 */
#include "app/SessionLogFile.h"

#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"

namespace rc::app {

namespace {

namespace fs = std::filesystem;

// A relative value is passed over; an empty path means neither variable gave a folder.
fs::path stateFolder() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') return fs::path(state) / "ricochet";
  if (const char* home = std::getenv("HOME"); home && *home == '/')
    return fs::path(home) / ".local" / "state" / "ricochet";
  return {};
}

}  // namespace

SessionLogFile::SessionLogFile() {
  const fs::path folder = stateFolder();
  std::error_code ec;
  if (folder.empty() || (fs::create_directories(folder, ec), ec) || !fs::is_directory(folder, ec)) return;
  const fs::path file = folder / "ricochet.log";
  // Moved before the new file is opened; an earlier .1 is replaced.
  fs::rename(file, folder / "ricochet.log.1", ec);  // none yet is fine
  auto sink = std::make_shared<FileLogSink>(file.string());
  if (!sink->isOpen()) return;
  path_ = file.string();
  sink_ = sink;
  Log::addSink(sink_);
}

SessionLogFile::~SessionLogFile() {
  if (sink_) Log::removeSink(sink_);
}

}  // namespace rc::app
