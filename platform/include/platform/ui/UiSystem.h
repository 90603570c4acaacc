#pragma once
// UiSystem: the UI service. Each frame, right after input is read and before any component runs, it routes the
// primary pointer and the submit key to the widgets; in the draw phase it draws every canvas after the world.
//
// Routing. The pointer hits the topmost raycast-target Graphic under it: canvases from the highest sorting order
// down, and inside a canvas the graphic drawn last (later in hierarchy order: children over parents, later
// siblings over earlier ones). The event goes to the object of the nearest Selectable among the hit object and
// its ancestors, or to the hit object itself when there is none; a non-interactable Selectable swallows it.
//   pointer goes down  → onPointerDown on every active, enabled component of the target; it becomes the pressed
//                        object, and its Selectable (if any) the selected widget (nothing hit: none selected)
//   pointer moves held → onDrag on the pressed object's components
//   pointer goes up    → onPointerUp on the pressed object's components, then onPointerClick if the pointer is
//                        still over the same target
//   "Return" / "Keypad Enter" pressed → onSubmit on the selected widget's components, if still interactable
// Handlers may create, destroy, activate and load scenes: the components are gathered before any is called and
// ones destroyed meanwhile are skipped.
//
// Install after the Graphics service (it registers its drawing as an overlay there, and removes it when destroyed,
// so it must be destroyed first). Without Graphics it routes but draws nothing. Main thread only.
#include <optional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Service.h"
#include "platform/render/Renderer.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Selectable.h"

namespace rc {

class Engine;
class Graphics;
class Graphic;
class Canvas;
class Selectable;
class SceneObject;

class UiSystem : public Service {
public:
  // Overlay order used with Graphics (the fade draws above it).
  static constexpr int kOverlayOrder = 100;

  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  void deliverInbound(Engine& engine) override;

  // Draws every active root canvas by sorting order, each in hierarchy order.
  void drawCanvases(Engine& engine, Renderer& renderer);

  // The object that would receive a press at `screen` (pixels), or null (nothing hit, or a non-interactable
  // widget on top).
  SceneObject* targetAt(Vec2 screen) const;
  // The object whose graphic is topmost under `screen`, interactable or not, or null.
  SceneObject* hitAt(Vec2 screen) const;

  // The screen-space centre (pixels) of an object's UI rectangle, for injecting a real click on a named widget;
  // empty when the object is not under an active canvas.
  static std::optional<Vec2> widgetCenter(const SceneObject& object);

  Selectable* selected() const { return selected_.get(); }
  void select(Selectable* widget) { selected_.reset(widget); }
  SceneObject* pressed() const { return pressed_.get(); }

private:
  struct Entry {
    Graphic* graphic;
    Rect screen;
    float scale;
  };
  // What one walk over the canvases gathers. The draw keeps one between frames, so that a steady frame reuses
  // its buffers instead of allocating them again.
  struct Scratch {
    std::vector<Canvas*> canvases;
    std::vector<Entry> entries;
    std::vector<Graphic*> graphics;
    std::vector<Rect> rects;
    std::vector<Selectable*> widgets;
    std::vector<std::pair<const Graphic*, Color>> tints;
  };
  // Fills scratch.entries with every active, enabled graphic in draw order (bottom first), with its screen
  // rectangle. With `widgets`, also fills scratch.widgets with the Selectables met on the way.
  void collect(Engine& engine, Scratch& scratch, bool widgets) const;
  SceneObject* resolveTarget(SceneObject* hit) const;
  void press(Engine& engine, Vec2 at);
  void release(Engine& engine, Vec2 at);
  void drag(Vec2 at);

  Engine& engine_;
  Graphics* graphics_ = nullptr;
  int overlayId_ = 0;
  Ref<SceneObject> pressed_;
  bool pressActive_ = false;
  Vec2 pressPosition_{};
  Vec2 lastPosition_{};
  Ref<Selectable> selected_;
  Scratch drawScratch_;
};

}  // namespace rc
