#pragma once
// HostConsole: the simulated host's window on the desktop. A small, closable panel in the top-right corner lists
// the latest host calls; a rewarded video ("ShowVideo") opens a prompt to watch or skip a simulated video.
//
// Built in code by SimulatedHost on a surviving object of its own (kObjectName), on a canvas above the game's.
// The component only shows things; what a choice does is the callback given to askVideo. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rc {

class Engine;
class SceneObject;
class Text;

class HostConsole : public Component {
public:
  static constexpr const char* kObjectName = "SimulatedHost Console";
  static constexpr int kSortingOrder = 30000;
  static constexpr size_t kLines = 4;

  // Builds the console on a new surviving object of `engine` and returns it.
  static HostConsole& create(Engine& engine);

  // Adds a line to the list of calls (the oldest scroll away).
  void addLine(std::string line);
  const std::vector<std::string>& lines() const { return lines_; }

  // Shows the video prompt; `onChoice(true)` when the player watches, `(false)` when they skip. A prompt already
  // open is replaced (its callback is dropped, as a newer video replaces an older one).
  void askVideo(std::function<void(bool watched)> onChoice);
  bool videoPromptOpen() const;

  void setPanelOpen(bool open);
  bool panelOpen() const;

  // The widgets, for tests that click them.
  SceneObject* closeButton() const { return close_.get(); }
  SceneObject* openButton() const { return open_.get(); }
  SceneObject* watchButton() const { return watch_.get(); }
  SceneObject* skipButton() const { return skip_.get(); }

private:
  void choose(bool watched);

  std::vector<std::string> lines_;
  std::function<void(bool)> onChoice_;
  Ref<SceneObject> panel_, close_, open_, prompt_, watch_, skip_;
  Ref<Text> list_;
};

}  // namespace rc
