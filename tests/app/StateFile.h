#pragma once
// Test helper: the lines `ricochet play --state-out FILE` writes after every frame (app/StateReport.h), read while
// the game runs, so a window test acts when the game has reached a state rather than after a guessed wait.
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "tests/app/ChildProcess.h"

namespace rc::test {

class StateFile {
public:
  explicit StateFile(std::filesystem::path path) : path_(std::move(path)) {}
  const std::filesystem::path& path() const { return path_; }

  // The last complete line, or null before the first. Only the file's tail is read: it grows by a line a frame.
  nlohmann::json last() const {
    std::ifstream in(path_, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    const std::streamoff size = in.tellg();
    const std::streamoff from = size > kTail ? size - kTail : 0;
    in.seekg(from);
    std::string text(static_cast<size_t>(size - from), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    const size_t end = text.rfind('\n');
    if (end == std::string::npos) return nullptr;
    const size_t start = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
    const size_t first = start == std::string::npos ? 0 : start + 1;
    return nlohmann::json::parse(text.substr(first, end - first), nullptr, false);
  }

  // Waits until `holds` is true of the last line, while `game` runs. The deadline is a last resort, far above the
  // slowest run seen (a sanitizer build on a loaded machine): the wait ends as soon as the state is there.
  bool waitFor(ChildProcess& game, const std::function<bool(const nlohmann::json&)>& holds,
               std::chrono::seconds deadline = std::chrono::seconds(240)) const {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < until) {
      const nlohmann::json line = last();
      if (line.is_object() && holds(line)) return true;
      if (!game.running()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // Waits until `frames` more frames have run than the last line shows now: input sent before the call has then
  // been read by the game (a frame polls every event queued before it starts).
  bool waitFrames(ChildProcess& game, int frames) const {
    const nlohmann::json now = last();
    const long long from = now.is_object() ? now["frame"].get<long long>() : 0;
    return waitFor(game, [&](const nlohmann::json& l) { return l["frame"].get<long long>() >= from + frames; });
  }

  // The last line's watched value `key` (null when absent).
  static nlohmann::json value(const nlohmann::json& line, const std::string& key) {
    return line.contains("values") && line["values"].contains(key) ? line["values"][key] : nlohmann::json();
  }

private:
  static constexpr std::streamoff kTail = 16384;  // more than a line
  std::filesystem::path path_;
};

}  // namespace rc::test
