#pragma once
// LevelWorld: one headless engine on the shipped assets that plays a level with a given sequence of shots,
// for the solver. Each play starts the level afresh, so one world can serve any number of plays; several
// worlds may play at once, each on a thread of its own (an engine and the game's static events are per
// thread). Owns its engine and a settings file of its own, removed with it; the file is closed once the world
// is made (its settings live in memory from then on), so a process holding worlds may fork.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ScratchFolder.h"
#include "platform/core/Math.h"

namespace rc {
class Engine;
}

namespace rc::app {

// One shot: the finger goes down on `aim` (world units) two frames before `frame` and lifts there at `frame`.
// A swipe (for a level with a cutter) has a `path` of k points: the finger goes down on path[0] k + 1 frames
// before `frame`, moves to each further point and then to `aim` one frame apart, and lifts there at `frame`
// (the lift fires the gun towards `aim`, as on the shoot area).
struct SolverShot {
  int frame = 0;
  Vec2 aim;
  std::vector<Vec2> path;
  bool operator==(const SolverShot&) const = default;
};

enum class PlayOutcome { Open, Won, Lost };

struct PlayResult {
  PlayOutcome outcome = PlayOutcome::Open;
  int endFrame = 0;        // Won: the frame the completion panel showed; else the frame the play stopped
  int settledFrame = 0;    // the frame the level came to rest after the last shot (or the cap)
  int enemiesLeft = 0;     // GameManager::StickManCount at the end
  int shotsLeft = 0;       // GameManager::currentShot at the end
  bool restless = false;   // something still moved when the play stopped (a walker, a swinging load)
  uint64_t signature = 0;  // the level's state at the end (objects, their rough places, the counts)
  std::string lossReason;
  bool operator==(const PlayResult&) const = default;
};

class LevelWorld {
public:
  static constexpr int kFirstShotFrame = 22;    // the gun's cooldown has passed by then
  static constexpr int kSettleCapFrames = 360;  // at most 6 s of waiting after a shot
  static constexpr int kPanelWaitFrames = 90;   // the completion panel shows 1 s after the win

  // Throws std::runtime_error when the assets or the level cannot be used.
  LevelWorld(const std::string& assetDir, const std::string& level);
  ~LevelWorld();
  LevelWorld(const LevelWorld&) = delete;
  LevelWorld& operator=(const LevelWorld&) = delete;

  // Removes the settings folders that the worlds of process `pid` left behind: a world removes its own when
  // destroyed, so only a process that died with worlds alive leaves any.
  static void removeSettingsLeftBy(int pid);

  // Plays the level from its start with these shots; after the last release runs until the outcome shows or
  // the level settles (LevelSettle) or kSettleCapFrames pass.
  PlayResult play(const std::vector<SolverShot>& shots);

  // The same play in two parts, for a process that forks between them (FreshWorlds): playUntil
  // starts the level afresh and plays `shots` through frame `frame` (no later than the frame before the first
  // input of the shots that playOn adds); playOn goes on from there with the whole list, the shots already
  // played first, and returns what play() of that list returns. Throws std::logic_error without a playUntil.
  void playUntil(const std::vector<SolverShot>& shots, int frame);
  PlayResult playOn(const std::vector<SolverShot>& shots);
  // The play's frame on which a shot's finger first goes down.
  static int firstInputFrame(const SolverShot& shot);

  int budget() const { return budget_; }         // the level's own shot budget (level data)
  bool hasCutter() const { return hasCutter_; }  // the level cuts what a swipe crosses
  Vec2 viewMin() const { return viewMin_; }      // the part of the world the player sees (world units)
  Vec2 viewMax() const { return viewMax_; }
  // The world's engine, as the last play left it (tests look inside).
  Engine& engine() { return *engine_; }
  // The gun's pivot, where every shot's line starts (world units).
  Vec2 pivot() const { return pivot_; }
  // The aim point seen on the shoot area for a direction (degrees from +x): far out on the line from the
  // pivot, inside the view, and off the HUD's buttons (a press there would press the button too).
  Vec2 aimFor(float degrees) const;
  // Whether a press at this world point reaches what a press in the middle of the view reaches (no HUD button).
  bool reachesTheOpenView(Vec2 world) const;

private:
  static constexpr const char* kScratchKind = "solve";
  struct Play;
  void restart();
  void startPlay();
  void endPlay();
  void feedInput(const std::vector<SolverShot>& shots, int frame);
  // Plays frames until the play ends or frame `stopAfter` is played; the settling is looked for from
  // `lastRelease` on.
  void advance(const std::vector<SolverShot>& shots, int lastRelease, int stopAfter);
  PlayResult finishPlay();
  ScratchFolder settings_;  // before the engine, which keeps its settings file open
  std::string level_;
  std::unique_ptr<Engine> engine_;
  int budget_ = 0;
  bool hasCutter_ = false;
  Vec2 pivot_;
  Vec2 viewMin_, viewMax_;
  std::unique_ptr<Play> play_;  // the play in progress
};

}  // namespace rc::app
