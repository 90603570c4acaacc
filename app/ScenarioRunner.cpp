#include "app/ScenarioRunner.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "app/ProgramSetup.h"
#include "app/ScratchFolder.h"
#include "app/WatchedValue.h"
#include "platform/core/JsonValue.h"
#include "platform/core/Log.h"
#include "platform/host/HostService.h"
#include "platform/host/SimulatedHost.h"
#include "platform/physics/Body.h"
#include "platform/render/Camera.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/LayoutRect.h"

// Defined only by a program that links a counting allocator (the bench program's CountingAllocator.cpp): the
// heap allocations made so far. Absent (null) in the game itself.
extern "C" int64_t ricochet_allocation_count() __attribute__((weak));

namespace rc::app {

namespace {

using json = nlohmann::ordered_json;

// Nearest-rank percentile of sorted values (p in 0..1).
double percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
  return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// The "timing" entry of a trace: each frame's wall time and a summary, with allocations when counted.
json timingJson(const std::vector<double>& frameMs, const std::vector<int64_t>& allocations) {
  json t = json::object();
  t["frameMs"] = frameMs;
  std::vector<double> sorted = frameMs;
  std::sort(sorted.begin(), sorted.end());
  t["p50Ms"] = percentile(sorted, 0.5);
  t["p95Ms"] = percentile(sorted, 0.95);
  t["worstMs"] = sorted.empty() ? 0.0 : sorted.back();
  t["worstFrame"] = frameMs.empty() ? 0 : std::max_element(frameMs.begin(), frameMs.end()) - frameMs.begin() + 1;
  if (ricochet_allocation_count) {
    t["allocations"] = allocations;
    int64_t total = 0, worst = 0;
    for (int64_t a : allocations) {
      total += a;
      worst = std::max(worst, a);
    }
    t["allocationsPerFrame"] = allocations.empty() ? 0.0 : static_cast<double>(total) / static_cast<double>(allocations.size());
    t["worstFrameAllocations"] = worst;
  } else {
    t["allocationsPerFrame"] = nullptr;
    t["allocationsNote"] = "not counted: this program has no counting allocator (the bench program has one)";
  }
  return t;
}

class Unusable : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Log entries with the frame they were written in.
class FrameLogSink : public LogSink {
public:
  explicit FrameLogSink(const Engine* engine) : engine_(engine) {}
  void write(const LogEntry& entry) override {
    std::lock_guard lock(mutex_);
    entries.push_back({engine_ ? engine_->frameCount() : 0, entry.text});
  }
  std::vector<std::pair<uint64_t, std::string>> entries;

private:
  const Engine* engine_;
  std::mutex mutex_;
};

struct InputEvent {
  int frame = 0;
  enum class Kind { Pointer, Click, Keys, Message } kind = Kind::Pointer;
  std::string pointer;  // down | move | up
  bool world = false;
  Vec2 at;
  std::string object;  // click target, message object
  std::vector<std::string> keys;
  std::string method, value;
};

struct Scenario {
  std::string scene;
  int sceneIndex = 0;
  bool sceneByName = false;
  int frames = 600;
  float dt = 1.0f / 60;
  uint64_t seed = 0;
  std::map<std::string, int> settings;
  SimulatedHostConfig host;
  std::vector<InputEvent> input;
  std::vector<std::string> watch;
  int version = 0;                 // 0: a plain scenario; 1..: a recording of that format version
  std::vector<float> frameTimes;   // recordings: each frame's seconds (empty: dt for every frame)
  bool bodies = false;             // the trace lists every body's final pose
  bool hasFinal = false;           // a recording's final state, to compare the replay's with
  json finalBodies;
  bool hasFinalHost = false;       // a recording's host calls, to compare the replay's with
  json finalHost;
};

void onlyKeys(const json& j, std::initializer_list<const char*> keys, const std::string& where) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) throw Unusable(where + ": unknown key '" + it.key() + "'");
  }
}

// A whole number from `low` to `high`; anything else (a fraction, a string, a number outside the range, which
// would otherwise be cut to fit) is Unusable, naming where, the range and the value.
long long wholeNumber(const json& j, long long low, long long high, const std::string& where) {
  bool inRange = false;
  long long n = 0;
  if (j.is_number_unsigned()) {
    const uint64_t u = j.get<uint64_t>();
    inRange = high >= 0 && u <= static_cast<uint64_t>(high) && static_cast<long long>(u) >= low;
    n = static_cast<long long>(u);
  } else if (j.is_number_integer()) {
    n = j.get<long long>();
    inRange = n >= low && n <= high;
  }
  if (!inRange)
    throw Unusable(where + ": a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                   (j.is_number() ? ", not " + j.dump() : std::string()));
  return n;
}

Vec2 readPoint(const json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    throw Unusable(where + ": expected [x, y]");
  constexpr double kLimit = 1e9;  // far beyond any level or screen, and exact enough as a float
  for (const auto& c : j)
    if (!(std::abs(c.get<double>()) <= kLimit))
      throw Unusable(where + ": a coordinate from -1e9 to 1e9, not " + c.dump());
  return {j[0].get<float>(), j[1].get<float>()};
}

// The line (1-based) on which each element of the top-level "input" array starts, so that a problem with an
// event of a hand-edited file names its line. A light scan over a text that already parsed as JSON.
std::vector<int> inputLines(const std::string& text) {
  std::vector<int> lines;
  int line = 1, depth = 0;
  bool inInput = false, expectElement = false;
  std::string lastKey;  // the last text met in the top-level object: after a key, that key
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      ++line;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r') continue;
    if (inInput && depth == 2 && expectElement && c != ']') {
      lines.push_back(line);
      expectElement = false;
    }
    if (c == '"') {
      std::string str;
      size_t k = i + 1;
      for (; k < text.size() && text[k] != '"'; ++k) {
        if (text[k] == '\\') ++k;
        else str += text[k];
      }
      if (depth == 1) lastKey = str;
      i = k;
      continue;
    }
    if (c == '{' || c == '[') {
      ++depth;
      if (depth == 2 && c == '[' && lastKey == "input") inInput = expectElement = true;
    } else if (c == '}' || c == ']') {
      if (depth == 2) inInput = false;
      --depth;
    } else if (c == ',' && inInput && depth == 2) {
      expectElement = true;
    }
  }
  return lines;
}

// A recording's "frameTimes": one time per frame, as many as "frames" says (which they give when it is absent).
void readFrameTimes(const json& j, const std::string& source, Scenario& s) {
  const auto& ft = j["frameTimes"];
  if (!ft.is_array()) throw Unusable(source + ": frameTimes: an array of seconds per frame");
  for (size_t i = 0; i < ft.size(); ++i) {
    if (!ft[i].is_number() || !(ft[i].get<double>() >= 0) || ft[i].get<double>() > 1)
      throw Unusable(source + ": frameTimes[" + std::to_string(i) + "]: seconds from 0 to 1");
    s.frameTimes.push_back(ft[i].get<float>());
  }
  if (!j.contains("frames")) s.frames = static_cast<int>(s.frameTimes.size());
  if (static_cast<size_t>(s.frames) != s.frameTimes.size())
    throw Unusable(source + ": frameTimes holds " + std::to_string(s.frameTimes.size()) + " frames but frames is " +
                   std::to_string(s.frames) + " (a truncated recording?)");
}

// The scenario's "version", "recorded", "scene", "frames", "dt" and "frameTimes": what is played, how long, at
// what pace.
void readTiming(const json& j, const std::string& source, Scenario& s) {
  if (j.contains("version")) {
    const long long version = wholeNumber(j["version"], 1, LLONG_MAX, source + ": version");
    if (version > kScenarioVersion)
      throw Unusable(source + ": made by a newer build of ricochet (version " + std::to_string(version) +
                     "; this build reads versions up to " + std::to_string(kScenarioVersion) + ")");
    s.version = static_cast<int>(version);
  }
  if (j.contains("recorded") && !j["recorded"].is_string()) throw Unusable(source + ": recorded: a text");
  if (j.contains("scene")) {
    const auto& sc = j["scene"];
    if (sc.is_string()) {
      s.scene = sc.get<std::string>();
      s.sceneByName = true;
    } else if (sc.is_number_integer()) {
      s.sceneIndex = static_cast<int>(wholeNumber(sc, 0, INT_MAX, source + ": scene"));
    } else {
      throw Unusable(source + ": scene: a name or a build index");
    }
  }
  if (j.contains("frames")) {
    s.frames = static_cast<int>(wholeNumber(j["frames"], 0, 10'000'000, source + ": frames"));
  }
  if (j.contains("dt")) {
    if (!j["dt"].is_number() || !(j["dt"].get<double>() > 0) || j["dt"].get<double>() > 1)
      throw Unusable(source + ": dt: seconds per frame, above 0 and at most 1");
    s.dt = j["dt"].get<float>();
  }
  if (j.contains("frameTimes")) readFrameTimes(j, source, s);
}

// "bodies" and a recording's "final": what the trace lists at the end and what the replay is compared with.
void readEnd(const json& j, const std::string& source, Scenario& s) {
  if (j.contains("bodies")) {
    if (!j["bodies"].is_boolean()) throw Unusable(source + ": bodies: true or false");
    s.bodies = j["bodies"].get<bool>();
  }
  if (!j.contains("final")) return;
  const auto& f = j["final"];
  if (!f.is_object()) throw Unusable(source + ": final: an object");
  onlyKeys(f, {"bodies", "host"}, source + ": final");
  if (f.contains("bodies")) {
    if (!f["bodies"].is_array()) throw Unusable(source + ": final.bodies: an array");
    s.hasFinal = true;
    s.finalBodies = f["bodies"];
    s.bodies = true;
  }
  if (f.contains("host")) {
    if (!f["host"].is_array()) throw Unusable(source + ": final.host: an array");
    s.hasFinalHost = true;
    s.finalHost = f["host"];
  }
}

// "seed" and "settings": the engine's start.
void readStart(const json& j, const std::string& source, Scenario& s) {
  if (j.contains("seed")) {
    if (!j["seed"].is_number_unsigned())
      throw Unusable(source + ": seed: a whole number from 0 to " + std::to_string(UINT64_MAX) +
                     (j["seed"].is_number() ? ", not " + j["seed"].dump() : std::string()));
    s.seed = j["seed"].get<uint64_t>();
  }
  if (j.contains("settings")) {
    if (!j["settings"].is_object()) throw Unusable(source + ": settings: an object of whole numbers");
    for (auto it = j["settings"].begin(); it != j["settings"].end(); ++it) {
      s.settings[it.key()] =
          static_cast<int>(wholeNumber(it.value(), INT_MIN, INT_MAX, source + ": settings." + it.key()));
    }
  }
}

// The scenario's "host", read by the simulated host's own config reader. The scenario names a reply's trigger
// "method" and the answered operation "call"; the config names them "on" and "method".
SimulatedHostConfig readHost(const json& h, const std::string& source) {
  if (!h.is_object()) throw Unusable(source + ": host: an object");
  onlyKeys(h, {"methods", "replies", "services"}, source + ": host");
  json cfg = json::object();
  cfg["methods"] = h.contains("methods") ? h["methods"] : json("contract");
  json replies = json::array();
  if (h.contains("replies")) {
    if (!h["replies"].is_array()) throw Unusable(source + ": host.replies: an array");
    for (size_t i = 0; i < h["replies"].size(); ++i) {
      const auto& r = h["replies"][i];
      std::string where = source + ": host.replies[" + std::to_string(i) + "]";
      if (!r.is_object()) throw Unusable(where + ": an object");
      onlyKeys(r, {"method", "after", "object", "call", "value"}, where);
      json out = json::object();
      if (r.contains("method")) out["on"] = r["method"];
      if (r.contains("after")) out["after"] = r["after"];
      if (r.contains("object")) out["object"] = r["object"];
      if (r.contains("call")) out["method"] = r["call"];
      if (r.contains("value")) out["value"] = r["value"];
      replies.push_back(out);
    }
  }
  cfg["replies"] = replies;
  if (h.contains("services")) cfg["services"] = h["services"];
  try {
    return SimulatedHostConfig::parse(cfg.dump(), source + ": host");
  } catch (const HostConfigError& e) {
    throw Unusable(e.what());
  }
}

// A pointer event's "pointer" and its point, on the "world" or the "screen".
void readPointer(const json& e, const std::string& where, InputEvent& ev) {
  ev.kind = InputEvent::Kind::Pointer;
  ev.pointer = e["pointer"].is_string() ? e["pointer"].get<std::string>() : "";
  if (ev.pointer != "down" && ev.pointer != "move" && ev.pointer != "up")
    throw Unusable(where + ": pointer: \"down\", \"move\" or \"up\"");
  if (e.contains("world") == e.contains("screen")) throw Unusable(where + ": one of world or screen");
  ev.world = e.contains("world");
  ev.at = readPoint(ev.world ? e["world"] : e["screen"], where);
}

void readKeys(const json& e, const std::string& where, InputEvent& ev) {
  ev.kind = InputEvent::Kind::Keys;
  if (!e["keys"].is_array()) throw Unusable(where + ": keys: an array of key names");
  for (const auto& k : e["keys"]) {
    if (!k.is_string()) throw Unusable(where + ": keys: an array of key names");
    ev.keys.push_back(k.get<std::string>());
  }
}

void readMessage(const json& m, const std::string& where, InputEvent& ev) {
  ev.kind = InputEvent::Kind::Message;
  if (!m.is_object() || !m.contains("object") || !m.contains("method") || !m["object"].is_string() ||
      !m["method"].is_string())
    throw Unusable(where + ": message: { \"object\", \"method\", \"value\" }");
  onlyKeys(m, {"object", "method", "value"}, where + ".message");
  ev.object = m["object"].get<std::string>();
  ev.method = m["method"].get<std::string>();
  if (m.contains("value")) {
    if (!m["value"].is_string()) throw Unusable(where + ": message.value: a string");
    ev.value = m["value"].get<std::string>();
  }
}

// One element of "input"; `recording` (a scenario with "frameTimes") bounds its frame by the last one.
InputEvent readEvent(const json& e, const std::string& where, const Scenario& s, bool recording) {
  if (!e.is_object()) throw Unusable(where + ": an object");
  onlyKeys(e, {"frame", "pointer", "world", "screen", "click", "keys", "message"}, where);
  InputEvent ev;
  if (!e.contains("frame")) throw Unusable(where + ": frame: missing");
  ev.frame = static_cast<int>(wholeNumber(e["frame"], 1, INT_MAX, where + ": frame"));
  // A recording lists its events as they happened; one out of order was edited by hand and would replay
  // something else, so it is refused rather than sorted.
  if (s.version > 0 && !s.input.empty() && ev.frame < s.input.back().frame)
    throw Unusable(where + ": frame " + std::to_string(ev.frame) + " comes after frame " +
                   std::to_string(s.input.back().frame) + "; a recording's events are in frame order");
  if (ev.frame > s.frames && recording)
    throw Unusable(where + ": frame " + std::to_string(ev.frame) + " lies after the recording's last frame " +
                   std::to_string(s.frames));
  int kinds = e.contains("pointer") + e.contains("click") + e.contains("keys") + e.contains("message");
  if (kinds != 1) throw Unusable(where + ": exactly one of pointer, click, keys, message");
  if (e.contains("pointer")) {
    readPointer(e, where, ev);
  } else if (e.contains("click")) {
    ev.kind = InputEvent::Kind::Click;
    if (!e["click"].is_string()) throw Unusable(where + ": click: an object name");
    ev.object = e["click"].get<std::string>();
  } else if (e.contains("keys")) {
    readKeys(e, where, ev);
  } else {
    readMessage(e["message"], where, ev);
  }
  return ev;
}

// "input": the timed events, in frame order; a problem names the event's line in `text`.
void readInput(const json& j, const std::string& text, const std::string& source, Scenario& s) {
  if (!j["input"].is_array()) throw Unusable(source + ": input: an array of timed events");
  std::vector<int> lines = inputLines(text);
  for (size_t i = 0; i < j["input"].size(); ++i) {
    std::string where = source + ": input[" + std::to_string(i) + "]" +
                        (i < lines.size() ? " (line " + std::to_string(lines[i]) + ")" : std::string());
    s.input.push_back(readEvent(j["input"][i], where, s, j.contains("frameTimes")));
  }
  std::stable_sort(s.input.begin(), s.input.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
}

void readWatchNames(const json& j, const std::string& source, Scenario& s) {
  if (!j["watch"].is_array()) throw Unusable(source + ": watch: an array of names");
  for (const auto& w : j["watch"]) {
    if (!w.is_string() || w.get<std::string>().empty()) throw Unusable(source + ": watch: an array of names");
    s.watch.push_back(w.get<std::string>());
  }
}

// The whole scenario, each part checked in the order of the file format's description: the first problem met
// is the one reported.
Scenario parseScenario(const std::string& text, const std::string& source) {
  json j;
  try {
    j = parseOrderedJson(text);
  } catch (const json::exception& e) {
    throw Unusable(source + ": not valid JSON: " + e.what());
  }
  if (!j.is_object()) throw Unusable(source + ": a scenario is a JSON object");
  onlyKeys(j, {"version", "recorded", "scene", "frames", "dt", "frameTimes", "seed", "settings", "host", "input",
               "watch", "bodies", "final"},
           source);
  Scenario s;
  // The default host implements the contract's methods and answers only the service queries, as a phone's
  // host does: a scenario says which other replies it wants.
  s.host.methodSet = HostMethodSet::Contract;
  s.host.replies.clear();
  readTiming(j, source, s);
  readEnd(j, source, s);
  readStart(j, source, s);
  if (j.contains("host")) s.host = readHost(j["host"], source);
  // A recording holds every answer the game received as an input message: its host answers nothing of itself.
  if (j.contains("recorded") && !(j.contains("host") && j["host"].contains("services"))) s.host.services.clear();
  if (j.contains("input")) readInput(j, text, source, s);
  if (j.contains("watch")) readWatchNames(j, source, s);
  return s;
}

std::string bodyPath(const SceneObject& o) {
  std::string path = o.name();
  for (const SceneObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

json bodiesJson(Engine& engine) {
  json out = json::array();
  for (Body* b : engine.findObjectsOfType<Body>(FindScope::LoadedScenes)) {
    const Placement& pl = b->object().placement();
    Vec3 p = pl.position();
    out.push_back(json::array({bodyPath(b->object()), p.x, p.y, pl.eulerAngles().z}));
  }
  return out;
}

// Where the replay's bodies differ from the recording's (at most a few lines), empty when they match.
std::vector<std::string> bodyDifferences(const json& recorded, const json& replayed) {
  std::vector<std::string> out;
  if (recorded.size() != replayed.size())
    out.push_back("the recording ends with " + std::to_string(recorded.size()) + " bodies, the replay with " +
                  std::to_string(replayed.size()));
  for (size_t i = 0; i < std::min(recorded.size(), replayed.size()) && out.size() < 5; ++i)
    if (recorded[i] != replayed[i]) out.push_back("body " + std::to_string(i) + ": recorded " + recorded[i].dump() +
                                                  ", replayed " + replayed[i].dump());
  return out;
}

// Every call the game made of the simulated host, in order: { frame, method, args, ok }.
json hostCallsJson(Engine& engine) {
  json calls = json::array();
  auto* hosts = engine.service<HostService>();
  if (auto* simulated = hosts ? dynamic_cast<SimulatedHost*>(&hosts->host()) : nullptr)
    for (const auto& c : simulated->calls())
      calls.push_back({{"frame", c.frame}, {"method", c.method}, {"args", c.args}, {"ok", c.result.ok()}});
  return calls;
}

// Where the replay's host calls differ from the recording's: the counts, and the first call that differs.
std::vector<std::string> hostDifferences(const json& recorded, const json& replayed) {
  std::vector<std::string> out;
  if (recorded.size() != replayed.size())
    out.push_back("the recording made " + std::to_string(recorded.size()) + " host calls, the replay " +
                  std::to_string(replayed.size()));
  for (size_t i = 0; i < std::max(recorded.size(), replayed.size()); ++i) {
    json a = i < recorded.size() ? recorded[i] : json(), b = i < replayed.size() ? replayed[i] : json();
    // Compared as values: the members' order in the file is not part of the call.
    if (nlohmann::json::parse(a.dump()) != nlohmann::json::parse(b.dump())) {
      out.push_back("host call " + std::to_string(i) + ": recorded " + a.dump() + ", replayed " + b.dump());
      break;
    }
  }
  return out;
}

}  // namespace

struct ScenarioPlayback::Data {
  Scenario sc;
  size_t next = 0;
  std::vector<std::string> heldKeys;
  std::vector<std::pair<int, Vec2>> pendingUps;  // clicks: the release one frame after the press
};

ScenarioPlayback::ScenarioPlayback(std::unique_ptr<Data> data) : d_(std::move(data)) {}
ScenarioPlayback::~ScenarioPlayback() = default;

std::unique_ptr<ScenarioPlayback> ScenarioPlayback::parse(const std::string& text, const std::string& source,
                                                          std::string& error) {
  auto data = std::make_unique<Data>();
  try {
    data->sc = parseScenario(text, source);
  } catch (const Unusable& e) {
    error = e.what();
    return nullptr;
  }
  return std::unique_ptr<ScenarioPlayback>(new ScenarioPlayback(std::move(data)));
}

void ScenarioPlayback::prepare(Engine& engine) {
  engine.random().seed(d_->sc.seed);
  if (auto* hs = engine.service<HostService>()) hs->setHost(std::make_unique<SimulatedHost>(d_->sc.host));
  if (auto* store = engine.service<SettingsStore>()) {
    for (const auto& [k, v] : d_->sc.settings) store->setInt(k, v);
    store->flush();
  }
}

std::string ScenarioPlayback::startScene(Engine& engine, std::string& error) const {
  const Scenario& sc = d_->sc;
  if (sc.sceneByName) {
    if (std::string unknown = unknownLevel(engine.project(), sc.scene); !unknown.empty()) {
      error = "scene: " + unknown;
      return {};
    }
    return sc.scene;  // a scene that is listed but does not load fails with the loader's words
  }
  const SceneEntry* e = engine.project().scene(sc.sceneIndex);
  if (!e) {
    error = "scene: no scene with build index " + std::to_string(sc.sceneIndex);
    return {};
  }
  return e->name;
}

std::string ScenarioPlayback::sceneName() const { return d_->sc.sceneByName ? d_->sc.scene : std::string(); }

int ScenarioPlayback::frames() const { return d_->sc.frames; }

float ScenarioPlayback::frameTime(int frame) const {
  const auto& times = d_->sc.frameTimes;
  return frame >= 1 && static_cast<size_t>(frame) <= times.size() ? times[static_cast<size_t>(frame) - 1] : d_->sc.dt;
}

void ScenarioPlayback::beforeFrame(Engine& engine, int frame, std::vector<std::string>& errors) {
  Data& d = *d_;
  Input& input = engine.input();
  for (auto it = d.pendingUps.begin(); it != d.pendingUps.end();) {
    if (it->first == frame) {
      input.pointerUp(it->second);
      it = d.pendingUps.erase(it);
    } else {
      ++it;
    }
  }
  for (; d.next < d.sc.input.size() && d.sc.input[d.next].frame == frame; ++d.next) {
    const InputEvent& ev = d.sc.input[d.next];
    std::string at = "input at frame " + std::to_string(ev.frame);
    switch (ev.kind) {
      case InputEvent::Kind::Pointer: {
        Vec2 p = ev.at;
        if (ev.world) {
          Camera* cam = Camera::main(engine);
          if (!cam) {
            errors.push_back(at + ": no camera to place a world point; ignored");
            break;
          }
          p = cam->worldToScreen(Vec3{ev.at.x, ev.at.y, 0}).xy();
        } else {
          // Screen points are on the designed 1280×720 screen; a window of another size scales them.
          Vec2 screen = engine.screenSize();
          p = Vec2{p.x * screen.x / 1280.0f, p.y * screen.y / 720.0f};
        }
        if (ev.pointer == "down") input.pointerDown(p);
        else if (ev.pointer == "move") input.pointerMove(p);
        else input.pointerUp(p);
        break;
      }
      case InputEvent::Kind::Click: {
        SceneObject* o = engine.find(ev.object);
        if (!o) {
          errors.push_back(at + ": click: no active object named '" + ev.object + "'");
          break;
        }
        Rect r = LayoutRect::screenRectOf(*o);
        Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        input.pointerDown(centre);
        d.pendingUps.emplace_back(frame + 1, centre);
        break;
      }
      case InputEvent::Kind::Keys: {
        // Only what changed: a key that stays held is not pressed again when another one goes down.
        auto in = [](const std::vector<std::string>& keys, const std::string& k) {
          return std::find(keys.begin(), keys.end(), k) != keys.end();
        };
        for (const auto& k : d.heldKeys)
          if (!in(ev.keys, k)) input.keyUp(k);
        for (const auto& k : ev.keys)
          if (!in(d.heldKeys, k)) input.keyDown(k);
        d.heldKeys = ev.keys;
        break;
      }
      case InputEvent::Kind::Message:
        if (auto* hs = engine.service<HostService>()) hs->inbox().post(ev.object, ev.method, ev.value);
        else errors.push_back(at + ": message: no host service");
        break;
    }
  }
}

void ScenarioPlayback::finish(std::vector<std::string>& errors) const {
  for (size_t i = d_->next; i < d_->sc.input.size(); ++i)
    errors.push_back("input at frame " + std::to_string(d_->sc.input[i].frame) + " lies after the last frame");
}

std::string bodySnapshot(Engine& engine) { return bodiesJson(engine).dump(); }
std::string hostCallSnapshot(Engine& engine) { return hostCallsJson(engine).dump(); }

ScenarioOutcome runScenario(const std::string& scenarioJson, const std::string& source, const std::string& given,
                            const RunOptions& runOptions) {
  ScenarioOutcome out;
  std::unique_ptr<ScenarioPlayback> playback = ScenarioPlayback::parse(scenarioJson, source, out.message);
  if (!playback) {
    out.exitStatus = kExitFailure;
    return out;
  }
  const Scenario& sc = playback->d_->sc;
  std::string assetDir = findAssetDir(given);
  if (assetDir.empty()) {
    out.exitStatus = kExitFailure;
    out.message = noAssetsMessage(given);
    return out;
  }
  if (std::string unknown; !checkLevel(assetDir, {}, unknown, out.message)) {
    out.exitStatus = kExitFailure;  // a bad project file, which the engine would only log
    return out;
  }

  // Every run starts from a fresh settings file of its own, holding only the scenario's settings.
  // The folder is removed on every way out of the run, after the engine (declared after it).
  ScratchFolder folder("run");
  PlatformOptions options;
  options.settingsPath = folder.file("settings.db");
  auto log = std::make_shared<FrameLogSink>(nullptr);
  std::unique_ptr<Engine> engine;
  std::vector<std::string> errors;
  json trace = json::object();
  {
    Log::addSink(log);
    try {
      engine = makeEngine(assetDir, true, {1280, 720}, options);
    } catch (const std::exception& e) {
      Log::removeSink(log);
      out.exitStatus = kExitFailure;
      out.message = e.what();
      return out;
    }
    Log::removeSink(log);
    auto framed = std::make_shared<FrameLogSink>(engine.get());
    framed->entries = log->entries;
    log = framed;
    Log::addSink(log);
  }
  playback->prepare(*engine);

  json scenes = json::array();
  engine->sceneLoaded.connect([&](const std::string& name, int index) {
    scenes.push_back({{"frame", engine->frameCount()}, {"name", name}, {"index", index}});
  });

  std::string why;
  std::string scene = playback->startScene(*engine, why);
  if (scene.empty() || engine->project().sceneIndex(scene) < 0 || !engine->loadSceneNow(scene)) {
    Log::removeSink(log);
    // A scene name the build list lacks is the usage error of every command; anything else is the file's fault.
    const bool unknown = sc.sceneByName && engine->project().sceneIndex(sc.scene) < 0;
    out.exitStatus = unknown ? kExitUsage : kExitFailure;
    out.message = source + ": " + (why.empty() ? "scene '" + scene + "' could not be loaded" : why);
    for (auto& [f, t] : log->entries) out.message += "\n  " + t;
    return out;
  }

  std::vector<double> frameMs;
  std::vector<int64_t> frameAllocations;
  if (runOptions.timing) {
    frameMs.reserve(static_cast<size_t>(sc.frames));
    if (ricochet_allocation_count) frameAllocations.reserve(static_cast<size_t>(sc.frames));
  }
  for (int frame = 1; frame <= sc.frames; ++frame) {
    playback->beforeFrame(*engine, frame, errors);
    if (!runOptions.timing) {
      engine->frame(playback->frameTime(frame));
      continue;
    }
    const int64_t allocatedBefore = ricochet_allocation_count ? ricochet_allocation_count() : 0;
    const auto start = std::chrono::steady_clock::now();
    engine->frame(playback->frameTime(frame));
    const auto end = std::chrono::steady_clock::now();
    if (ricochet_allocation_count) frameAllocations.push_back(ricochet_allocation_count() - allocatedBefore);
    frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  playback->finish(errors);

  trace["frames"] = sc.frames;
  json logs = json::array();
  for (auto& [f, t] : log->entries) logs.push_back({{"frame", f}, {"text", t}});
  trace["log"] = logs;
  trace["host"] = hostCallsJson(*engine);
  trace["scenes"] = scenes;
  json settings = json::object();
  if (auto* store = engine->service<SettingsStore>())
    for (const auto& [k, v] : store->values()) settings[k] = v;
  trace["settings"] = settings;
  json watch = json::object();
  for (const auto& w : sc.watch) watch[w] = readWatch(*engine, w, errors);
  trace["watch"] = watch;
  if (sc.bodies) trace["bodies"] = bodiesJson(*engine);
  if (sc.hasFinal || sc.hasFinalHost) {
    std::vector<std::string> diff;
    if (sc.hasFinal) diff = bodyDifferences(sc.finalBodies, trace["bodies"]);
    if (sc.hasFinalHost)
      for (std::string& d : hostDifferences(sc.finalHost, trace["host"])) diff.push_back(std::move(d));
    trace["replay"] = {{"matches", diff.empty()}, {"differences", diff}};
  }
  if (runOptions.timing) trace["timing"] = timingJson(frameMs, frameAllocations);
  trace["errors"] = errors;

  Log::removeSink(log);
  engine.reset();
  out.trace = trace.dump(2);
  return out;
}

}  // namespace rc::app
