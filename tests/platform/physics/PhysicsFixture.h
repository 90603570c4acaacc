#pragma once
// A headless world with physics and small helpers to put bodies and colliders in it, plus ContactProbe, a
// component that records every contact callback it receives.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/support/TestWorld.h"

namespace rc::test {

class ContactProbe : public Component {
public:
  struct Record {
    std::string kind;   // "collisionEnter", "collisionExit", "triggerEnter", "triggerExit"
    std::string other;  // the other collider's object name
    Vec2 normal;
    int points = 0;
    std::string bodyObject;  // collisions: the other body's object name
  };
  std::vector<Record> records;
  std::function<void(ContactProbe&, const Contact&)> onEnter;  // optional action on a collision enter
  // Optional: every record also goes here as "object.kind:other", to be read after the probe is destroyed.
  std::shared_ptr<std::vector<std::string>> journal;

  void onCollisionEnter(const Contact& c) override {
    add({"collisionEnter", c.object->name(), c.normal, c.pointCount, c.bodyObject->name()});
    if (onEnter) onEnter(*this, c);
  }
  void onCollisionExit(const Contact& c) override {
    add({"collisionExit", c.object->name(), c.normal, c.pointCount, c.bodyObject->name()});
  }
  void onTriggerEnter(Collider& other) override { add({"triggerEnter", other.object().name(), {}, 0, {}}); }
  void onTriggerExit(Collider& other) override { add({"triggerExit", other.object().name(), {}, 0, {}}); }
  void add(Record r) {
    if (journal) journal->push_back(object().name() + "." + r.kind + ":" + r.other);
    records.push_back(std::move(r));
  }

  int count(const std::string& kind) const {
    int n = 0;
    for (auto& r : records) n += r.kind == kind;
    return n;
  }
  // The kinds in order, "kind:other" each, for exact sequence checks.
  std::vector<std::string> sequence() const {
    std::vector<std::string> out;
    for (auto& r : records) out.push_back(r.kind + ":" + r.other);
    return out;
  }
};

class PhysicsTest : public ::testing::Test {
protected:
  PhysicsTest() {
    w.engine().types().component<ContactProbe>("ContactProbe");
    w.load(R"({"objects":[]})");
  }

  Engine& engine() { return w.engine(); }
  PhysicsWorld& physics() { return *PhysicsWorld::of(w.engine()); }

  SceneObject& object(const std::string& name, Vec2 position, SceneObject* parent = nullptr) {
    SceneObject& o = engine().createObject(name, parent);
    o.placement().setPosition(Vec3(position));
    return o;
  }
  // A body with one circle collider.
  Body& ball(const std::string& name, Vec2 position, float radius = 0.5f, BodyType type = BodyType::Dynamic) {
    SceneObject& o = object(name, position);
    Body& b = o.addComponent<Body>();
    b.setType(type);
    o.addComponent<CircleCollider>().setRadius(radius);
    return b;
  }
  // A static box (no body).
  BoxCollider& box(const std::string& name, Vec2 position, Vec2 size, bool trigger = false) {
    SceneObject& o = object(name, position);
    auto& c = o.addComponent<BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return c;
  }
  // Runs whole fixed steps: `seconds` of game time.
  void run(double seconds) { w.stepSeconds(seconds); }

  TestWorld w;
};

}  // namespace rc::test
