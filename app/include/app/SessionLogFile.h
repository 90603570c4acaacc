#pragma once
// SessionLogFile: the log of a session in a window (`play`, `replay`), kept in a file since the terminal stays
// quiet without -v. Each entry goes to $XDG_STATE_HOME/ricochet/ricochet.log (default ~/.local/state/ricochet/),
// the previous session's kept as ricochet.log.1. Attached to the log while the object lives; when the folder
// cannot be made nothing is written and the game plays all the same.
#include <memory>
#include <string>

namespace rc {
class LogSink;
}

namespace rc::app {

class SessionLogFile {
public:
  SessionLogFile();
  ~SessionLogFile();
  SessionLogFile(const SessionLogFile&) = delete;
  SessionLogFile& operator=(const SessionLogFile&) = delete;

  // The file written, or "" when none is.
  const std::string& path() const { return path_; }

private:
  std::string path_;
  std::shared_ptr<LogSink> sink_;
};

}  // namespace rc::app
