#include "app/ErrorOutput.h"

#include <cstdio>
#include <string>

namespace rc::app {

void printError(std::string_view who, const Error& error, LogLevel level) {
  std::string line(who);
  if (!line.empty()) line += ": ";
  if (level == LogLevel::Warning) line += "warning: ";
  line += error.text();
  line += '\n';
  // One write, so lines of two threads (a solver's workers) never interleave mid-line.
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace rc::app
