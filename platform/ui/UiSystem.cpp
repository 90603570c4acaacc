/*
 * Flattens the active root canvases into one list of graphics, bottom first, and reads it both
 * ways: drawing goes forward, hit testing goes backward, so the graphic painted last is the first
 * to be offered the pointer. The list is gathered afresh for each hit test and each draw. A press
 * records its target, position and selected widget; drag and release then work from that record,
 * whatever lies under the pointer by then.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/HookGuard.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/Selectable.h"

namespace rc {

namespace {

// Calls `hook` on every active, enabled component of `object`, each call guarded under the hook's name. The
// list is taken first because a handler may add or destroy components (or the object) while we go.
template <class F>
void deliver(SceneObject& object, const char* name, F&& hook) {
  // Each Ref is tested just before its call, so a component that an earlier handler destroyed or
  // switched off is skipped, and one added meanwhile is not called.
  std::vector<Ref<Component>> targets;
  for (auto& c : object.components()) targets.emplace_back(c.get());
  for (auto& ref : targets)
    if (Component* c = ref.get(); c && !c->destroyed() && c->isActiveAndEnabled())
      HookGuard::run(c, name, [&] { hook(*c); });
}

// Walks depth first, a parent's graphics before its children's, which gives the draw order.
// `graphics` and `rects` must grow in step, since the caller pairs them by index. Rectangles stay
// in canvas units on the way down and are scaled only when stored: at scale 2, {10, 20, 100, 50}
// is stored as {20, 40, 200, 100}.
void collectTree(const SceneObject& object, const Rect& parent, float scale, bool isRoot, const Canvas& canvas,
                 std::vector<Graphic*>& graphics, std::vector<Rect>& rects, std::vector<Selectable*>* widgets) {
  if (!object.activeSelf()) return;
  Rect r = parent;
  if (isRoot) {
    // The root takes the canvas's rectangle even if it has a LayoutRect; below it, an object
    // without one passes its parent's rectangle on unchanged.
    r = canvas.canvasRect();
  } else if (auto* lr = object.getComponent<LayoutRect>()) {
    r = lr->resolve(parent);
  }
  if (widgets)
    for (auto* s : object.getComponents<Selectable>()) widgets->push_back(s);
  for (auto* g : object.getComponents<Graphic>()) {
    // A disabled graphic is left out, but the object's children are still walked.
    if (!g->enabled()) continue;
    graphics.push_back(g);
    rects.push_back({r.x * scale, r.y * scale, r.w * scale, r.h * scale});
  }
  for (auto& child : object.children()) collectTree(*child, r, scale, false, canvas, graphics, rects, widgets);
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  graphics_ = engine.service<Graphics>();
  // The callback holds `this`, so the overlay must not outlive the service; the destructor removes
  // it.
  if (graphics_)
    overlayId_ = graphics_->addOverlay(kOverlayOrder, [this](Engine& e, Renderer& r) { drawCanvases(e, r); });
}

UiSystem::~UiSystem() {
  if (graphics_ && overlayId_) graphics_->removeOverlay(overlayId_);
}

std::vector<UiSystem::Entry> UiSystem::collect(Engine& engine, std::vector<Selectable*>* widgets) const {
  std::vector<Canvas*> canvases;
  for (Canvas* c : engine.findObjectsOfType<Canvas>(FindScope::All))
    if (c->isActiveAndEnabled() && c->isRoot()) canvases.push_back(c);
  // Stable, so canvases of equal order keep the order in which they were found, and hits agree
  // with drawing.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<Entry> out;
  std::vector<Graphic*> graphics;
  std::vector<Rect> rects;
  for (Canvas* canvas : canvases) {
    graphics.clear();
    rects.clear();
    float scale = canvas->scaleFactor();
    collectTree(canvas->object(), {}, scale, true, *canvas, graphics, rects, widgets);
    for (size_t i = 0; i < graphics.size(); ++i) out.push_back({graphics[i], rects[i], scale});
  }
  return out;
}

SceneObject* UiSystem::hitAt(Vec2 screen) const {
  auto entries = collect(engine_);
  // A graphic with raycastTarget off lets the pointer through to what lies beneath it.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (it->graphic->raycastTarget && it->screen.contains(screen)) return &it->graphic->object();
  return nullptr;
}

// The nearest Selectable decides alone: a hit on a label inside a button yields the button, and a
// non-interactable button yields null without looking further up. The widget test comes before the
// canvas test, so a Selectable on the canvas object itself still counts.
SceneObject* UiSystem::resolveTarget(SceneObject* hit) const {
  if (!hit) return nullptr;
  for (SceneObject* o = hit; o; o = o->parent()) {
    if (auto* s = o->getComponent<Selectable>()) return s->isInteractable() ? o : nullptr;
    if (o->getComponent<Canvas>()) break;  // widgets do not reach across their canvas
  }
  return hit;
}

SceneObject* UiSystem::targetAt(Vec2 screen) const { return resolveTarget(hitAt(screen)); }

std::optional<Vec2> UiSystem::widgetCenter(const SceneObject& object) {
  Canvas* canvas = LayoutRect::canvasOf(object);
  if (!canvas || !canvas->isActiveAndEnabled() || !object.activeInHierarchy()) return std::nullopt;
  return LayoutRect::screenRectOf(object).center();
}

void UiSystem::press(Engine&, Vec2 at) {
  SceneObject* hit = hitAt(at);
  SceneObject* target = resolveTarget(hit);
  pressed_.reset(target);
  // Set even when nothing was hit, so that the matching release still ends this press.
  pressActive_ = true;
  pressPosition_ = lastPosition_ = at;
  selected_.reset(target ? target->getComponent<Selectable>() : nullptr);
  if (!target) return;
  PointerEvent e{at, at, {}, target, hit};
  deliver(*target, "onPointerDown", [&](Component& c) { c.onPointerDown(e); });
}

void UiSystem::drag(Vec2 at) {
  SceneObject* target = pressed_.get();
  Vec2 delta = at - lastPosition_;
  lastPosition_ = at;
  if (!target) return;
  PointerEvent e{at, pressPosition_, delta, target, hitAt(at)};
  deliver(*target, "onDrag", [&](Component& c) { c.onDrag(e); });
}

void UiSystem::release(Engine&, Vec2 at) {
  // The press is ended before any handler runs, so handlers already see pressed() as null.
  pressActive_ = false;
  SceneObject* target = pressed_.get();
  pressed_.reset();
  if (!target) return;
  SceneObject* hit = hitAt(at);
  PointerEvent e{at, pressPosition_, at - lastPosition_, target, hit};
  deliver(*target, "onPointerUp", [&](Component& c) { c.onPointerUp(e); });
  // The up handlers may have destroyed or switched off the widget; click only what is still there.
  if (!target->pendingDestroy() && resolveTarget(hit) == target)
    deliver(*target, "onPointerClick", [&](Component& c) { c.onPointerClick(e); });
}

// The order of the tests lets one frame hold several pointer changes. Down and up together with no
// earlier press run press, then release, giving a full click. Up and then down again runs release
// for the old press, then press, and the last test leaves the new one open because the pointer is
// held.
void UiSystem::deliverInbound(Engine& engine) {
  Input& in = engine.input();
  Vec2 at = in.pointerPosition();
  // An earlier press that ended within the same frame interval as a new one began ends first.
  if (in.pointerPressed() && in.pointerReleased() && pressActive_) release(engine, at);
  if (in.pointerPressed()) press(engine, at);
  if (pressActive_ && in.pointerHeld() && at != lastPosition_) drag(at);
  if (in.pointerReleased() && pressActive_ && !in.pointerHeld()) release(engine, at);

  if (in.keyPressed("Return") || in.keyPressed("Keypad Enter")) {
    if (Selectable* s = selected_.get(); s && s->isInteractable())
      deliver(s->object(), "onSubmit", [](Component& c) { c.onSubmit(); });
  }
}

void UiSystem::drawCanvases(Engine& engine, Renderer& renderer) {
  std::vector<Selectable*> widgets;
  std::vector<Entry> entries = collect(engine, &widgets);
  // Each widget's own graphic takes the colour of the widget's state.
  std::unordered_map<const Graphic*, Color> tints;
  for (Selectable* s : widgets) {
    const Graphic* target = s->targetGraphic.get();
    if (!target) target = s->object().getComponent<Graphic>();
    if (!target) continue;
    // Disabled wins over pressed, and the pressed colour stays while the press lasts, even if the
    // pointer has moved off. If two widgets share a graphic, the later one in the walk sets its
    // tint.
    tints[target] = !s->isInteractable()                                  ? s->disabledColor
                    : (pressActive_ && pressed_.get() == &s->object()) ? s->pressedColor
                                                                        : s->normalColor;
  }
  for (const Entry& e : entries) {
    auto it = tints.find(e.graphic);
    e.graphic->draw(renderer, e.screen, e.scale, it == tints.end() ? Color::white() : it->second);
  }
}

}  // namespace rc
