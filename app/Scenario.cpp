#include "app/Scenario.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/ScenarioRunner.h"
#include "platform/core/JsonValue.h"

namespace rc::app {

namespace {

using json = nlohmann::ordered_json;

void onlyKeys(const json& j, std::initializer_list<const char*> keys, const std::string& where) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) throw UnusableScenario(where + ": unknown key '" + it.key() + "'");
  }
}

// A whole number from `low` to `high`; anything else (a fraction, a string, a number outside the range, which
// would otherwise be cut to fit) is UnusableScenario, naming where, the range and the value.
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
    throw UnusableScenario(where + ": a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                           (j.is_number() ? ", not " + j.dump() : std::string()));
  return n;
}

Vec2 readPoint(const json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    throw UnusableScenario(where + ": expected [x, y]");
  constexpr double kLimit = 1e9;  // far beyond any level or screen, and exact enough as a float
  for (const auto& c : j)
    if (!(std::abs(c.get<double>()) <= kLimit))
      throw UnusableScenario(where + ": a coordinate from -1e9 to 1e9, not " + c.dump());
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
  if (!ft.is_array()) throw UnusableScenario(source + ": frameTimes: an array of seconds per frame");
  for (size_t i = 0; i < ft.size(); ++i) {
    if (!ft[i].is_number() || !(ft[i].get<double>() >= 0) || ft[i].get<double>() > 1)
      throw UnusableScenario(source + ": frameTimes[" + std::to_string(i) + "]: seconds from 0 to 1");
    s.frameTimes.push_back(ft[i].get<float>());
  }
  if (!j.contains("frames")) s.frames = static_cast<int>(s.frameTimes.size());
  if (static_cast<size_t>(s.frames) != s.frameTimes.size())
    throw UnusableScenario(source + ": frameTimes holds " + std::to_string(s.frameTimes.size()) +
                           " frames but frames is " + std::to_string(s.frames) + " (a truncated recording?)");
}

// The scenario's "version", "recorded", "scene", "frames", "dt" and "frameTimes": what is played, how long, at
// what pace.
void readTiming(const json& j, const std::string& source, Scenario& s) {
  if (j.contains("version")) {
    const long long version = wholeNumber(j["version"], 1, LLONG_MAX, source + ": version");
    if (version > kScenarioVersion)
      throw UnusableScenario(source + ": made by a newer build of ricochet (version " + std::to_string(version) +
                             "; this build reads versions up to " + std::to_string(kScenarioVersion) + ")");
    s.version = static_cast<int>(version);
  }
  if (j.contains("recorded") && !j["recorded"].is_string()) throw UnusableScenario(source + ": recorded: a text");
  if (j.contains("scene")) {
    const auto& sc = j["scene"];
    if (sc.is_string()) {
      s.scene = sc.get<std::string>();
      s.sceneByName = true;
    } else if (sc.is_number_integer()) {
      s.sceneIndex = static_cast<int>(wholeNumber(sc, 0, INT_MAX, source + ": scene"));
    } else {
      throw UnusableScenario(source + ": scene: a name or a build index");
    }
  }
  if (j.contains("frames")) {
    s.frames = static_cast<int>(wholeNumber(j["frames"], 0, 10'000'000, source + ": frames"));
  }
  if (j.contains("dt")) {
    if (!j["dt"].is_number() || !(j["dt"].get<double>() > 0) || j["dt"].get<double>() > 1)
      throw UnusableScenario(source + ": dt: seconds per frame, above 0 and at most 1");
    s.dt = j["dt"].get<float>();
  }
  if (j.contains("frameTimes")) readFrameTimes(j, source, s);
}

// "bodies" and a recording's "final": what the trace lists at the end and what the replay is compared with.
void readEnd(const json& j, const std::string& source, Scenario& s) {
  if (j.contains("bodies")) {
    if (!j["bodies"].is_boolean()) throw UnusableScenario(source + ": bodies: true or false");
    s.bodies = j["bodies"].get<bool>();
  }
  if (!j.contains("final")) return;
  const auto& f = j["final"];
  if (!f.is_object()) throw UnusableScenario(source + ": final: an object");
  onlyKeys(f, {"bodies", "host"}, source + ": final");
  if (f.contains("bodies")) {
    if (!f["bodies"].is_array()) throw UnusableScenario(source + ": final.bodies: an array");
    s.hasFinal = true;
    s.finalBodies = f["bodies"];
    s.bodies = true;
  }
  if (f.contains("host")) {
    if (!f["host"].is_array()) throw UnusableScenario(source + ": final.host: an array");
    s.hasFinalHost = true;
    s.finalHost = f["host"];
  }
}

// "seed" and "settings": the engine's start.
void readStart(const json& j, const std::string& source, Scenario& s) {
  if (j.contains("seed")) {
    if (!j["seed"].is_number_unsigned())
      throw UnusableScenario(source + ": seed: a whole number from 0 to " + std::to_string(UINT64_MAX) +
                             (j["seed"].is_number() ? ", not " + j["seed"].dump() : std::string()));
    s.seed = j["seed"].get<uint64_t>();
  }
  if (j.contains("settings")) {
    if (!j["settings"].is_object()) throw UnusableScenario(source + ": settings: an object of whole numbers");
    for (auto it = j["settings"].begin(); it != j["settings"].end(); ++it) {
      s.settings[it.key()] = static_cast<int>(
          wholeNumber(it.value(), INT_MIN, INT_MAX, source + ": settings." + it.key()));
    }
  }
}

// The scenario's "host", read by the simulated host's own config reader. The scenario names a reply's trigger
// "method" and the answered operation "call"; the config names them "on" and "method".
SimulatedHostConfig readHost(const json& h, const std::string& source) {
  if (!h.is_object()) throw UnusableScenario(source + ": host: an object");
  onlyKeys(h, {"methods", "replies", "services"}, source + ": host");
  json cfg = json::object();
  cfg["methods"] = h.contains("methods") ? h["methods"] : json("contract");
  json replies = json::array();
  if (h.contains("replies")) {
    if (!h["replies"].is_array()) throw UnusableScenario(source + ": host.replies: an array");
    for (size_t i = 0; i < h["replies"].size(); ++i) {
      const auto& r = h["replies"][i];
      std::string where = source + ": host.replies[" + std::to_string(i) + "]";
      if (!r.is_object()) throw UnusableScenario(where + ": an object");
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
  Result<SimulatedHostConfig> host = SimulatedHostConfig::parse(cfg.dump(), source + ": host");
  if (!host) throw UnusableScenario(host.error().text());
  return std::move(*host);
}

// A pointer event's "pointer" and its point, on the "world" or the "screen".
void readPointer(const json& e, const std::string& where, InputEvent& ev) {
  ev.kind = InputEvent::Kind::Pointer;
  ev.pointer = e["pointer"].is_string() ? e["pointer"].get<std::string>() : "";
  if (ev.pointer != "down" && ev.pointer != "move" && ev.pointer != "up")
    throw UnusableScenario(where + ": pointer: \"down\", \"move\" or \"up\"");
  if (e.contains("world") == e.contains("screen")) throw UnusableScenario(where + ": one of world or screen");
  ev.world = e.contains("world");
  ev.at = readPoint(ev.world ? e["world"] : e["screen"], where);
}

void readKeys(const json& e, const std::string& where, InputEvent& ev) {
  ev.kind = InputEvent::Kind::Keys;
  if (!e["keys"].is_array()) throw UnusableScenario(where + ": keys: an array of key names");
  for (const auto& k : e["keys"]) {
    if (!k.is_string()) throw UnusableScenario(where + ": keys: an array of key names");
    ev.keys.push_back(k.get<std::string>());
  }
}

void readMessage(const json& m, const std::string& where, InputEvent& ev) {
  ev.kind = InputEvent::Kind::Message;
  if (!m.is_object() || !m.contains("object") || !m.contains("method") || !m["object"].is_string() ||
      !m["method"].is_string())
    throw UnusableScenario(where + ": message: { \"object\", \"method\", \"value\" }");
  onlyKeys(m, {"object", "method", "value"}, where + ".message");
  ev.object = m["object"].get<std::string>();
  ev.method = m["method"].get<std::string>();
  if (m.contains("value")) {
    if (!m["value"].is_string()) throw UnusableScenario(where + ": message.value: a string");
    ev.value = m["value"].get<std::string>();
  }
}

// One element of "input"; `recording` (a scenario with "frameTimes") bounds its frame by the last one.
InputEvent readEvent(const json& e, const std::string& where, const Scenario& s, bool recording) {
  if (!e.is_object()) throw UnusableScenario(where + ": an object");
  onlyKeys(e, {"frame", "pointer", "world", "screen", "click", "keys", "message"}, where);
  InputEvent ev;
  if (!e.contains("frame")) throw UnusableScenario(where + ": frame: missing");
  ev.frame = static_cast<int>(wholeNumber(e["frame"], 1, INT_MAX, where + ": frame"));
  // A recording lists its events as they happened; one out of order was edited by hand and would replay
  // something else, so it is refused rather than sorted.
  if (s.version > 0 && !s.input.empty() && ev.frame < s.input.back().frame)
    throw UnusableScenario(where + ": frame " + std::to_string(ev.frame) + " comes after frame " +
                           std::to_string(s.input.back().frame) + "; a recording's events are in frame order");
  if (ev.frame > s.frames && recording)
    throw UnusableScenario(where + ": frame " + std::to_string(ev.frame) + " lies after the recording's last frame " +
                           std::to_string(s.frames));
  int kinds = e.contains("pointer") + e.contains("click") + e.contains("keys") + e.contains("message");
  if (kinds != 1) throw UnusableScenario(where + ": exactly one of pointer, click, keys, message");
  if (e.contains("pointer")) {
    readPointer(e, where, ev);
  } else if (e.contains("click")) {
    ev.kind = InputEvent::Kind::Click;
    if (!e["click"].is_string()) throw UnusableScenario(where + ": click: an object name");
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
  if (!j["input"].is_array()) throw UnusableScenario(source + ": input: an array of timed events");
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
  if (!j["watch"].is_array()) throw UnusableScenario(source + ": watch: an array of names");
  for (const auto& w : j["watch"]) {
    if (!w.is_string() || w.get<std::string>().empty()) throw UnusableScenario(source + ": watch: an array of names");
    s.watch.push_back(w.get<std::string>());
  }
}

}  // namespace

// The whole scenario, each part checked in the order of the file format's description: the first problem met
// is the one reported.
Scenario parseScenario(const std::string& text, const std::string& source) {
  json j;
  try {
    j = parseOrderedJson(text);
  } catch (const json::exception& e) {
    throw UnusableScenario(source + ": not valid JSON: " + e.what());
  }
  if (!j.is_object()) throw UnusableScenario(source + ": a scenario is a JSON object");
  onlyKeys(j,
           {"version", "recorded", "scene", "frames", "dt", "frameTimes", "seed", "settings", "host", "input", "watch",
            "bodies", "final"},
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

}  // namespace rc::app
