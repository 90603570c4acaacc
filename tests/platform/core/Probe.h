#pragma once
// Probe: a component that records every lifecycle call it gets into a journal, so tests can read the order.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace rc::test {

// The journal of the running test; every test that reads it clears it first.
std::vector<std::string>& journal();

class Probe : public Component {
public:
  std::string label = "probe";
  int value = 0;
  Ref<SceneObject> target;
  Ref<Probe> other;
  std::vector<int> numbers;
  std::string lastMessage;
  int pings = 0;

  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void fixedUpdate() override { note("fixedUpdate"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("lateUpdate"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }

  void Ping() {
    ++pings;
    note("Ping");
  }
  void Say(const std::string& text) {
    lastMessage = text;
    note("Say:" + text);
  }

  void note(const std::string& what) { journal().push_back(label + "." + what); }
};

// Same journal, but an earlier execution order.
class EarlyProbe : public Probe {};

void registerProbes(TypeRegistry& types);

}  // namespace rc::test
