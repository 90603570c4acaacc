/*
 * Sends each log entry to stderr through SDL and then to the registered sinks, in the order they
 * were added. The sink list and the stderr switch live in one process-wide state behind one mutex,
 * while the memory sink has its own lock so that its contents can be read while other threads log.
 */
#include "platform/core/Log.h"

#include <SDL.h>

#include <algorithm>

namespace rc {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks;
  bool toStderr = true;
  StderrLogSink stderrSink;
};

// Built on first use, so logging also works from other static initialisers.
LogState& state() {
  static LogState s;
  return s;
}

}  // namespace

void MemoryLogSink::write(const LogEntry& entry) {
  std::lock_guard lock(mutex_);
  entries_.push_back(entry);
}

std::vector<LogEntry> MemoryLogSink::entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<std::string> MemoryLogSink::texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(e.text);
  return out;
}

// Counts entries that contain the part, not occurrences: "aa" looked for in one entry "aa aa"
// gives 1.
int MemoryLogSink::count(std::string_view part) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [&](const LogEntry& e) { return e.text.find(part) != std::string::npos; }));
}

void MemoryLogSink::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

void StderrLogSink::write(const LogEntry& entry) {
  switch (entry.level) {
    case LogLevel::Info: SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s", entry.text.c_str()); break;
    case LogLevel::Warning: SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", entry.text.c_str()); break;
    case LogLevel::Error: SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", entry.text.c_str()); break;
  }
}

// Mode "w" empties an existing file. A failed open leaves file_ null, and write then drops its
// entries.
FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "we")) {}

void FileLogSink::write(const LogEntry& entry) {
  if (!file_) return;
  const char mark = entry.level == LogLevel::Error ? 'E' : entry.level == LogLevel::Warning ? 'W' : 'I';
  std::fprintf(file_.get(), "%c %s\n", mark, entry.text.c_str());
  std::fflush(file_.get());
}

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

// The mutex is held while the sinks write, so a sink must not call Log itself: the mutex is not
// recursive.
void Log::write(LogLevel level, std::string_view text) {
  LogEntry entry{level, std::string(text)};
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.toStderr) s.stderrSink.write(entry);
  for (const auto& sink : s.sinks) sink->write(entry);
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.sinks.push_back(std::move(sink));
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  // Erases every equal pointer, so a sink added twice is gone after one call.
  std::erase(s.sinks, sink);
}

void Log::setStderr(bool on) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.toStderr = on;
}

}  // namespace rc
