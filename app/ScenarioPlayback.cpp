/*
 * Turns scenario text into input for an engine, frame by frame. parse() yields the object,
 * prepare() sets up the seed, host and settings, startScene() names what to load, then
 * beforeFrame() runs ahead of each frame and finish() reports leftover events. Data carries the
 * state between frames. Frames must be visited in ascending order without gaps, because events and
 * click releases are matched by exact frame number.
 */
#include "app/ScenarioPlayback.h"

#include <algorithm>

#include "app/ProgramSetup.h"
#include "app/Scenario.h"
#include "platform/core/Engine.h"
#include "platform/host/HostService.h"
#include "platform/render/Camera.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/LayoutRect.h"

namespace rc::app {

struct ScenarioPlayback::Data {
  Scenario sc;
  // Index of the first event not yet given. It only moves forward, so one playback object serves
  // one run.
  size_t next = 0;
  std::vector<std::string> heldKeys;
  std::vector<std::pair<int, Vec2>> pendingUps;  // clicks: the release one frame after the press
};

ScenarioPlayback::ScenarioPlayback(std::unique_ptr<Data> data) : d_(std::move(data)) {}
ScenarioPlayback::~ScenarioPlayback() = default;

Result<std::unique_ptr<ScenarioPlayback>> ScenarioPlayback::parse(const std::string& text, const std::string& source) {
  auto data = std::make_unique<Data>();
  try {
    data->sc = parseScenario(text, source);
  } catch (const UnusableScenario& e) {
    return e.error();
  }
  // make_unique cannot reach the private constructor, hence the plain new.
  return std::unique_ptr<ScenarioPlayback>(new ScenarioPlayback(std::move(data)));
}

const Scenario& ScenarioPlayback::scenario() const { return d_->sc; }

void ScenarioPlayback::prepare(Engine& engine) {
  engine.random().seed(d_->sc.seed);
  if (auto* hs = engine.service<HostService>()) hs->setHost(std::make_unique<SimulatedHost>(d_->sc.host));
  if (auto* store = engine.service<SettingsStore>()) {
    for (const auto& [k, v] : d_->sc.settings) store->setInt(k, v);
    store->flush();
  }
}

Result<std::string> ScenarioPlayback::startScene(Engine& engine) const {
  const Scenario& sc = d_->sc;
  // A name is checked against the project, while an index is looked up and turned into its name,
  // so the caller loads by name either way.
  if (sc.sceneByName) {
    if (std::string unknown = unknownLevel(engine.project(), sc.scene); !unknown.empty())
      return Error(unknown).under("scene");
    return sc.scene;  // a scene that is listed but does not load fails with the loader's words
  }
  const SceneEntry* e = engine.project().scene(sc.sceneIndex);
  if (!e) return Error("no scene with build index " + std::to_string(sc.sceneIndex)).under("scene");
  return e->name;
}

std::string ScenarioPlayback::sceneName() const { return d_->sc.sceneByName ? d_->sc.scene : std::string(); }

int ScenarioPlayback::frames() const { return d_->sc.frames; }

float ScenarioPlayback::frameTime(int frame) const {
  const auto& times = d_->sc.frameTimes;
  // Frame 1 reads times[0]. With three recorded times, frame 4 gets dt, as does frame 0.
  return frame >= 1 && static_cast<size_t>(frame) <= times.size() ? times[static_cast<size_t>(frame) - 1] : d_->sc.dt;
}

namespace {

// A pointer event's point on the screen: a world point through the main camera, a screen point on the designed
// 1280×720 screen scaled to the engine's. False (with the problem in `errors`) when there is no camera.
bool screenPoint(Engine& engine, const InputEvent& ev, const std::string& at, Vec2& p,
                 std::vector<std::string>& errors) {
  if (!ev.world) {
    Vec2 screen = engine.screenSize();
    // On a 1920×1080 screen the designed point (640, 360) becomes (960, 540).
    p = Vec2{ev.at.x * screen.x / 1280.0f, ev.at.y * screen.y / 720.0f};
    return true;
  }
  Camera* cam = Camera::main(engine);
  if (!cam) {
    errors.push_back(at + ": no camera to place a world point; ignored");
    return false;
  }
  p = cam->worldToScreen(Vec3{ev.at.x, ev.at.y, 0}).xy();
  return true;
}

void givePointer(Engine& engine, const InputEvent& ev, const std::string& at, std::vector<std::string>& errors) {
  Vec2 p;
  if (!screenPoint(engine, ev, at, p, errors)) return;
  Input& input = engine.input();
  if (ev.pointer == "down") input.pointerDown(p);
  else if (ev.pointer == "move") input.pointerMove(p);
  else input.pointerUp(p);
}

// Only what changed: a key that stays held is not pressed again when another one goes down.
void giveKeys(Input& input, const std::vector<std::string>& keys, std::vector<std::string>& held) {
  auto in = [](const std::vector<std::string>& list, const std::string& k) {
    return std::find(list.begin(), list.end(), k) != list.end();
  };
  // The given list is the full set held from now on. With a and b held and b and c given, a goes
  // up, c goes down and b is left alone.
  for (const auto& k : held)
    if (!in(keys, k)) input.keyUp(k);
  for (const auto& k : keys)
    if (!in(held, k)) input.keyDown(k);
  held = keys;
}

}  // namespace

void ScenarioPlayback::beforeFrame(Engine& engine, int frame, std::vector<std::string>& errors) {
  Data& d = *d_;
  // Releases come before this frame's events, so a click on frame 5 is let go on frame 6 ahead of
  // a new press there.
  for (auto it = d.pendingUps.begin(); it != d.pendingUps.end();) {
    if (it->first == frame) {
      engine.input().pointerUp(it->second);
      it = d.pendingUps.erase(it);
    } else {
      ++it;
    }
  }
  // Stops at the first event of another frame, so the list has to be in frame order: an event
  // whose frame has passed would hold up those behind it.
  for (; d.next < d.sc.input.size() && d.sc.input[d.next].frame == frame; ++d.next)
    give(engine, d.sc.input[d.next], errors);
}

void ScenarioPlayback::give(Engine& engine, const InputEvent& ev, std::vector<std::string>& errors) {
  std::string at = "input at frame " + std::to_string(ev.frame);
  switch (ev.kind) {
    case InputEvent::Kind::Pointer: givePointer(engine, ev, at, errors); break;
    case InputEvent::Kind::Click: {
      SceneObject* o = engine.find(ev.object);
      if (!o) {
        errors.push_back(at + ": click: no active object named '" + ev.object + "'");
        break;
      }
      // The rectangle is read when the click is given, so an object that has moved is pressed
      // where it is now. The release reuses this point.
      Rect r = LayoutRect::screenRectOf(*o);
      Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
      engine.input().pointerDown(centre);
      d_->pendingUps.emplace_back(ev.frame + 1, centre);
      break;
    }
    case InputEvent::Kind::Keys: giveKeys(engine.input(), ev.keys, d_->heldKeys); break;
    case InputEvent::Kind::Message:
      if (auto* hs = engine.service<HostService>()) hs->inbox().post(ev.object, ev.method, ev.value);
      else errors.push_back(at + ": message: no host service");
      break;
  }
}

void ScenarioPlayback::finish(std::vector<std::string>& errors) const {
  for (size_t i = d_->next; i < d_->sc.input.size(); ++i)
    errors.push_back("input at frame " + std::to_string(d_->sc.input[i].frame) + " lies after the last frame");
}

}  // namespace rc::app
