#pragma once
// Shared fixture of the level-object tests: a headless world with a level manager, two effect templates
// ("Blood", "Boom") built in code, counters on the two outcome events, and small helpers to find and count
// objects. Scenes are small JSON texts; `level(objects, enemies)` puts a GameManager in front of them.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "game/core/Jov_GameEvents.h"
#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/support/TestWorld.h"

namespace objects_test {

class ObjectsTest : public ::testing::Test {
protected:
  void SetUp() override {
    w->addTemplate("Blood");
    w->addTemplate("Boom");
    Jov_GameEvents::OnGameComplete.connect(this, [this](auto&&...) { ++wins; });
    Jov_GameEvents::OnGameOver.connect(this, [this](auto&&...) { ++losses; });
  }
  void TearDown() override {
    Jov_GameEvents::OnGameComplete.disconnect(this);
    Jov_GameEvents::OnGameOver.disconnect(this);
  }

  // A level scene: the manager (its blood template is "Blood"), then `objects` (comma-separated JSON objects).
  // `enemies` must equal the number of objects tagged "Enemy": the manager counts them on its first frame.
  void level(const std::string& objects, int enemies) {
    std::string json = R"({"objects":[{"name":"Manager","components":[{"type":"GameManager","StickManCount":)" +
                       std::to_string(enemies) + R"(,"BloodEffect":"@Blood"}]})";
    if (!objects.empty()) json += "," + objects;
    json += "]}";
    w.load(json);
  }

  GameManager& gm() {
    auto* m = w->findObjectOfType<GameManager>();
    EXPECT_NE(m, nullptr) << "the level holds a GameManager";
    return *m;
  }
  rc::SceneObject* find(const std::string& name) { return w->find(name); }
  rc::SceneObject& must(const std::string& name) {
    rc::SceneObject* o = w->find(name);
    if (!o) throw std::runtime_error("no object named " + name);
    return *o;
  }
  template <class T>
  T& comp(const std::string& name) {
    T* c = must(name).getComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + name);
    return *c;
  }
  // Live objects of that exact name anywhere in the loaded scenes (active or not, not being destroyed).
  int count(const std::string& name) {
    int n = 0;
    std::function<void(rc::SceneObject&)> walk = [&](rc::SceneObject& o) {
      if (o.pendingDestroy()) return;
      if (o.name() == name) ++n;
      for (auto& ch : o.children()) walk(*ch);
    };
    for (rc::SceneObject* r : w->roots()) walk(*r);
    return n;
  }
  // Children of `parent` named `name`.
  int childrenNamed(rc::SceneObject& parent, const std::string& name) {
    int n = 0;
    for (auto& ch : parent.children()) n += (ch->name() == name && !ch->pendingDestroy()) ? 1 : 0;
    return n;
  }
  void moveTo(const std::string& name, rc::Vec3 p) { must(name).placement().setPosition(p); }

  rc::test::TestWorld w;
  int wins = 0;
  int losses = 0;
};

// A still, gravity-free dynamic body: lets a trigger meet a posed (kinematic) part or a static zone.
inline std::string floatingBody() { return R"({"type":"Body","gravityScale":0})"; }

}  // namespace objects_test
