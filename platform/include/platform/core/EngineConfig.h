#pragma once
// The plain values the Engine's interface takes and gives: how an engine starts, which objects a search covers,
// and what a frame's steps cost.
#include <string>

#include "platform/core/Math.h"

namespace rc {

struct EngineConfig {
  std::string assetDir = "assets";  // holds project.json, scenes/, templates/, sprites/, sounds/, resources/
  bool headless = true;             // no window: real time advances by the frame time given to frame()
  Vec2 screenSize{1280, 720};       // pixels
  bool loadProject = true;          // read assetDir/project.json (tests may build a Project by hand)
};

// Which objects a search covers.
enum class FindScope {
  LoadedScenes,  // only the loaded scenes (not the survivors)
  All,           // the loaded scenes, then the persistent scene
};

// Wall time (seconds) of each step of a frame (Engine::setFrameTiming, for benchmarks and tools).
struct FrameTimes {
  double inbound = 0;     // input latch, deliverInbound (UI pointer routing, host messages), pending starts
  double fixedSteps = 0;  // every fixed step: fixedUpdate and the physics service's step
  double update = 0;      // update
  double late = 0;        // routines, delayed calls, lateUpdate
  double animate = 0;     // services' animate
  double draw = 0;        // services' draw (world and UI)
  double endOfFrame = 0;  // destroys, a scene load, services' endFrame
};

}  // namespace rc
