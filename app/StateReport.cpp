/*
 * Writes one JSON object per line to a report file, each with a frame's number, scene, level time
 * and watched values. open creates the report, and each afterFrame call adds a line until a write
 * fails; that closes the file and makes later calls do nothing.
 */
#include "app/StateReport.h"

#include <cerrno>
#include <cstring>

#include "app/WatchedValue.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rc::app {

Result<std::unique_ptr<StateReport>> StateReport::open(const std::string& path, std::vector<std::string> watch) {
  // Opened before the object is made, so a StateReport starts with a usable file. Mode "w" empties
  // an existing one.
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) return Error("cannot write the state report '" + path + "': " + std::strerror(errno)).withCode(errno);
  return std::unique_ptr<StateReport>(new StateReport(path, std::move(watch), file));
}

StateReport::StateReport(const std::string& path, std::vector<std::string> watch, std::FILE* file)
    : path_(path), watch_(std::move(watch)), file_(file) {}

void StateReport::afterFrame(Engine& engine) {
  if (!file_) return;
  std::vector<std::string> errors;
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const std::string& key : watch_) values[key] = readWatch(engine, key, errors);
  nlohmann::ordered_json line = {{"frame", engine.frameCount()},
                                 {"scene", engine.activeSceneName()},
                                 {"levelTime", engine.clock().timeSinceLevelLoad()},
                                 {"values", std::move(values)}};
  if (!errors.empty()) line["errors"] = errors;
  line_ = line.dump();
  line_ += '\n';
  // Flushed at each line, so finished frames can be read while the game runs and outlast a crash
  // of it.
  if (std::fwrite(line_.data(), 1, line_.size(), file_.get()) != line_.size() || std::fflush(file_.get()) != 0) {
    Log::error("state report: cannot write '" + path_ + "' (" + std::strerror(errno) + "); no more lines are written");
    file_.reset();
  }
}

}  // namespace rc::app
