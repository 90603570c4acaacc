#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <functional>
#include <iterator>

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

void collectTree(const SceneObject& object, const Rect& parent, float scale, bool isRoot, const Canvas& canvas,
                 std::vector<Graphic*>& graphics, std::vector<Rect>& rects, std::vector<Selectable*>* widgets) {
  if (!object.activeSelf()) return;
  Rect r = parent;
  if (isRoot) {
    r = canvas.canvasRect();
  } else if (auto* lr = object.getComponent<LayoutRect>()) {
    r = lr->resolve(parent);
  }
  if (widgets) object.forEachComponent<Selectable>([&](Selectable* s) { widgets->push_back(s); });
  object.forEachComponent<Graphic>([&](Graphic* g) {
    if (!g->enabled()) return;
    graphics.push_back(g);
    rects.push_back({r.x * scale, r.y * scale, r.w * scale, r.h * scale});
  });
  for (auto& child : object.children()) collectTree(*child, r, scale, false, canvas, graphics, rects, widgets);
}

// A stable sort that needs no buffer (std::stable_sort allocates one): the lists are a few canvases and the
// widgets of a screen, short enough for insertion.
template <class It, class Less>
void stableSortInPlace(It first, It last, Less less) {
  for (It i = first; i != last; ++i)
    for (It j = i; j != first && less(*j, *std::prev(j)); --j) std::iter_swap(j, std::prev(j));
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

void UiSystem::collect(Engine& engine, Scratch& scratch, bool widgets) const {
  scratch.canvases.clear();
  scratch.entries.clear();
  scratch.widgets.clear();
  engine.forEachObjectOfType<Canvas>(
      [&](Canvas* c) {
        if (c->isActiveAndEnabled() && c->isRoot()) scratch.canvases.push_back(c);
      },
      FindScope::All);
  stableSortInPlace(scratch.canvases.begin(), scratch.canvases.end(),
                    [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* canvas : scratch.canvases) {
    scratch.graphics.clear();
    scratch.rects.clear();
    float scale = canvas->scaleFactor();
    collectTree(canvas->object(), {}, scale, true, *canvas, scratch.graphics, scratch.rects,
                widgets ? &scratch.widgets : nullptr);
    for (size_t i = 0; i < scratch.graphics.size(); ++i)
      scratch.entries.push_back({scratch.graphics[i], scratch.rects[i], scale});
  }
}

SceneObject* UiSystem::hitAt(Vec2 screen) const {
  // Only on pointer events, so a list of its own rather than the draw's.
  Scratch scratch;
  collect(engine_, scratch, false);
  for (auto it = scratch.entries.rbegin(); it != scratch.entries.rend(); ++it)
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
  Scratch& scratch = drawScratch_;
  collect(engine, scratch, true);
  // Each widget's own graphic takes the colour of the widget's state; when two widgets name one graphic the
  // later one wins (hence the stable sort and the last of equal keys below).
  scratch.tints.clear();
  for (Selectable* s : scratch.widgets) {
    const Graphic* target = s->targetGraphic.get();
    if (!target) target = s->object().getComponent<Graphic>();
    if (!target) continue;
    scratch.tints.emplace_back(target, !s->isInteractable()                               ? s->disabledColor
                                       : (pressActive_ && pressed_.get() == &s->object()) ? s->pressedColor
                                                                                          : s->normalColor);
  }
  auto byGraphic = [](const std::pair<const Graphic*, Color>& a, const std::pair<const Graphic*, Color>& b) {
    return std::less<const Graphic*>()(a.first, b.first);
  };
  stableSortInPlace(scratch.tints.begin(), scratch.tints.end(), byGraphic);
  for (const Entry& e : scratch.entries) {
    auto end = std::upper_bound(scratch.tints.begin(), scratch.tints.end(),
                                std::pair<const Graphic*, Color>{e.graphic, {}}, byGraphic);
    bool tinted = end != scratch.tints.begin() && std::prev(end)->first == e.graphic;
    e.graphic->draw(renderer, e.screen, e.scale, tinted ? std::prev(end)->second : Color::white());
  }
}

}  // namespace rc
