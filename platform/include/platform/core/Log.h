#pragma once
// The engine log: every diagnostic of the engine, the game and the publisher layer goes through here.
// One call is one entry; texts are UTF-8. Sinks receive entries in call order. Thread-safe: the host's
// answer threads may log.
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rc {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string text;
};

// Receives every entry. write() may be called from any thread, under the log's lock.
class LogSink {
public:
  virtual ~LogSink() = default;
  virtual void write(const LogEntry& entry) = 0;
};

// Keeps every entry in memory: what tests and the scenario runner read.
class MemoryLogSink : public LogSink {
public:
  void write(const LogEntry& entry) override;
  std::vector<LogEntry> entries() const;
  std::vector<std::string> texts() const;
  // Number of entries whose text contains `part`.
  int count(std::string_view part) const;
  bool contains(std::string_view part) const { return count(part) > 0; }
  void clear();

private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
};

// Writes to stderr through SDL_Log (logcat on Android).
class StderrLogSink : public LogSink {
public:
  void write(const LogEntry& entry) override;
};

// Writes each entry as one line ("I text", "W text", "E text") to a file, created or emptied when the sink is
// made and flushed after every entry, so the lines before a crash are there.
class FileLogSink : public LogSink {
public:
  explicit FileLogSink(const std::string& path);
  bool isOpen() const { return file_ != nullptr; }
  void write(const LogEntry& entry) override;

private:
  struct Close {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Close> file_;
};

// The process-wide log. Sinks are shared: a sink stays alive while attached.
class Log {
public:
  static void info(std::string_view text);
  static void warning(std::string_view text);
  static void error(std::string_view text);
  static void write(LogLevel level, std::string_view text);

  static void addSink(std::shared_ptr<LogSink> sink);
  static void removeSink(const std::shared_ptr<LogSink>& sink);
  // Whether entries also go to stderr (on by default; tests turn it off to keep their output short, and the
  // ricochet program leaves it on only with -v).
  static void setStderr(bool on);
};

}  // namespace rc
