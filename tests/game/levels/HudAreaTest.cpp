// Every level's content stays where the player can see it: no collider or sprite of a level lies under a
// rectangle of the HUD (the shot counter, the restart and music buttons, the title and the idea line as their
// text is laid out), and none reaches outside the view. Checked on every level of the scene list, at its start,
// once it has come to rest with no shot fired, and at rest after the first shot of its committed win
// (tests/scenarios/levelN-win.json; a lift or a door may carry scenery into a new place).
//
// Not content: the level's backdrop (drawn under everything, it fills the view by design), the shoot area
// (it is the view), shots (a pooled shot waits below the view), trigger zones (never drawn: a blast zone, a charge zone), the off-screen shot stoppers (their names hold "Destroyer": outside the view by design),
// and the floor, whose ends run past the view's sides so that no gap shows at its edges. Outside the view means
// a box whose middle is outside: a roof or a wall may run on past an edge, as if the level went on there.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/LevelWorld.h"
#include "game/core/BulletScript.h"
#include "platform/core/Engine.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/Text.h"
#include "tests/support/TestWorld.h"

namespace {

using json = nlohmann::json;

struct Box {
  std::string what;
  float x0, y0, x1, y1;  // screen pixels, origin bottom-left
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

std::vector<std::string> shippedLevels() {
  std::ifstream in(rc::test::TestWorld::sourceDir() + "/assets/project.json");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> out;
  const json project = json::parse(text.str());
  for (const auto& s : project["scenes"])
    if (s["name"].get<std::string>().rfind("Level", 0) == 0) out.push_back(s["name"]);
  return out;
}

// The HUD's rectangles: the buttons' and the counter's whole rectangles, the texts' laid-out lines.
std::vector<Box> hudBoxes(rc::Engine& e) {
  std::vector<Box> out;
  rc::Renderer& renderer = e.service<rc::Graphics>()->renderer();
  for (const char* name : {"HUD/ShotCounter", "HUD/Restart", "SoundButton", "HUD/LevelTitle", "HUD/IdeaLine"}) {
    rc::SceneObject* ui = e.findIncludingInactive("InGameUI");
    rc::SceneObject* o = ui ? ui->findChild(name) : nullptr;
    if (!o || !o->activeInHierarchy()) continue;
    const rc::Rect r = rc::LayoutRect::screenRectOf(*o);
    Box b{name, r.x, r.y, r.x + r.w, r.y + r.h};
    if (const rc::Text* text = o->getComponent<rc::Text>()) {
      if (text->text.empty()) continue;
      const rc::TextLayout lay = text->layout(renderer);
      // Centred in its rectangle, as the HUD's texts are aligned.
      const rc::Vec2 c = r.center();
      b = {name, c.x - lay.size.x / 2, c.y - lay.size.y / 2, c.x + lay.size.x / 2, c.y + lay.size.y / 2};
    }
    out.push_back(b);
  }
  return out;
}

bool underACanvas(const rc::SceneObject& o) { return rc::LayoutRect::canvasOf(o) != nullptr; }

bool notContent(const rc::SceneObject& o) {
  const std::string& n = o.name();
  return n.find("Destroyer") != std::string::npos || n.find("Background") != std::string::npos ||
         n.rfind("Backdrop", 0) == 0 || n == "Floor" || n.find("Shoot") != std::string::npos ||
         o.getComponent<BulletScript>() != nullptr;
}

// Every collider's and sprite's screen box of the level's own objects.
void contentBoxes(rc::Engine& e, const rc::SceneObject& o, std::vector<Box>& out) {
  if (!o.activeSelf() || underACanvas(o) || notContent(o)) return;
  const rc::Camera* cam = rc::Camera::main(e);
  auto screen = [&](rc::Vec2 lo, rc::Vec2 hi, const std::string& what) {
    const rc::Vec3 a = cam->worldToScreen({lo.x, lo.y, 0}), b = cam->worldToScreen({hi.x, hi.y, 0});
    out.push_back({what, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
  };
  for (const rc::Collider* c : o.getComponents<rc::Collider>()) {
    if (!c->enabled() || !c->inWorld() || c->isTrigger()) continue;  // a trigger zone is never seen
    rc::Vec2 lo, hi;
    c->bounds(lo, hi);
    screen(lo, hi, o.name() + " (collider)");
  }
  if (const rc::SpriteRenderer* s = o.getComponent<rc::SpriteRenderer>(); s && s->enabled() && !s->sprite.empty()) {
    const rc::Vec2 size = const_cast<rc::SpriteRenderer*>(s)->worldSize(e.service<rc::Graphics>()->renderer());
    const rc::Vec3 p = o.placement().position();
    // Rotated, the sprite's box is the box of its turned corners; a round thing's (a CircleCollider beside its
    // sprite: a ball, a wheel) is the same whichever way it has rolled.
    const bool round = o.getComponent<rc::CircleCollider>() != nullptr;
    const float angle = round ? 0 : o.placement().rotation().eulerDegrees().z * 3.14159265f / 180;
    const float hw = (std::abs(std::cos(angle)) * size.x + std::abs(std::sin(angle)) * size.y) / 2;
    const float hh = (std::abs(std::sin(angle)) * size.x + std::abs(std::cos(angle)) * size.y) / 2;
    if (size.x > 0 && size.y > 0) screen({p.x - hw, p.y - hh}, {p.x + hw, p.y + hh}, o.name() + " (sprite)");
  }
  for (const auto& child : o.children()) contentBoxes(e, *child, out);
}

std::string where(const Box& b) {
  auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  return "(" + n(b.x0) + ", " + n(b.y0) + ") .. (" + n(b.x1) + ", " + n(b.y1) + ")";
}

std::vector<std::string> problems(rc::Engine& e, const char* when) {
  std::vector<std::string> out;
  const std::vector<Box> hud = hudBoxes(e);
  std::vector<Box> content;
  for (rc::SceneObject* root : e.roots())
    if (!e.isPersistent(*root)) contentBoxes(e, *root, content);
  const float slack = 1;  // a pixel of rounding at the view's edges
  for (const Box& c : content) {
    for (const Box& h : hud)
      if (c.overlaps(h))
        out.push_back(std::string(when) + ": " + c.what + " " + where(c) + " under the HUD's " + h.what + " " +
                      where(h));
    // Outside: its middle is (a roof or a wall may run on past an edge, as if the level went on there).
    const float cx = (c.x0 + c.x1) / 2, cy = (c.y0 + c.y1) / 2;
    if (cx < -slack || cy < -slack || cx > 1280 + slack || cy > 720 + slack)
      out.push_back(std::string(when) + ": " + c.what + " " + where(c) + " outside the view");
  }
  return out;
}

// The first shot of the level's committed win, when that begins with a tap (not a swipe).
std::vector<rc::app::SolverShot> firstShotOfTheWin(const std::string& level) {
  std::string file = level;
  file[0] = 'l';
  std::ifstream in(rc::test::TestWorld::sourceDir() + "/tests/scenarios/" + file + "-win.json");
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  const json win = json::parse(text.str());
  for (const json& e : win["input"]) {
    if (e.value("pointer", "") == "move") return {};
    if (e.value("pointer", "") == "up")
      return {{e["frame"].get<int>(), {e["world"][0].get<float>(), e["world"][1].get<float>()}, {}}};
  }
  return {};
}

TEST(HudArea, NoLevelPutsItsContentUnderTheHudOrOutsideTheView) {
  const std::string assets = rc::test::TestWorld::sourceDir() + "/assets";
  const auto levels = shippedLevels();
  ASSERT_GE(levels.size(), 30u);
  for (const std::string& level : levels) {
    SCOPED_TRACE(level);
    rc::app::LevelWorld world(assets, level);
    rc::Engine& e = world.engine();
    e.frame(1.0f / 60);  // the HUD's texts are set when it starts
    std::vector<std::string> found = problems(e, "at the start");
    world.play({});
    for (std::string& p : problems(e, "at rest")) found.push_back(std::move(p));
    if (const auto shot = firstShotOfTheWin(level); !shot.empty()) {
      world.play(shot);
      for (std::string& p : problems(e, "after the win's first shot")) found.push_back(std::move(p));
    }
    std::string all;
    for (const std::string& p : found) all += "\n  " + p;
    EXPECT_TRUE(found.empty()) << level << ":" << all;
  }
}

}  // namespace
