#include "platform/host/HostConsole.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/Text.h"

namespace rc {

namespace {

LayoutRect& box(SceneObject& o, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  auto& r = o.addComponent<LayoutRect>();
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = pivot;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return r;
}

Text& label(Engine& engine, SceneObject& parent, const std::string& text, int size, TextAlign align, Color color) {
  SceneObject& o = engine.createObject("Label", &parent);
  o.addComponent<LayoutRect>().stretchToParent();
  auto& t = o.addComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.alignment = align;
  t.color = color;
  t.raycastTarget = false;
  return t;
}

SceneObject& button(Engine& engine, SceneObject& parent, const std::string& name, const std::string& text,
                    Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  SceneObject& o = engine.createObject(name, &parent);
  box(o, anchor, pivot, position, size);
  o.addComponent<Image>().color = {0.3f, 0.3f, 0.34f, 1};
  o.addComponent<Button>();
  label(engine, o, text, 18, TextAlign::MiddleCenter, Color::white());
  return o;
}

}  // namespace

HostConsole& HostConsole::create(Engine& engine) {
  SceneObject& root = engine.createObject(kObjectName);
  engine.keepAcrossLoads(root);
  root.addComponent<Canvas>().sortingOrder = kSortingOrder;
  auto& console = root.addComponent<HostConsole>();

  // Bottom-right, clear of the game's own corner buttons; the panel lets clicks through to the game, only its
  // close button takes them.
  SceneObject& panel = engine.createObject("Calls", &root);
  box(panel, {1, 0}, {1, 0}, {-8, 8}, {420, 96});
  auto& bg = panel.addComponent<Image>();
  bg.color = {0.05f, 0.05f, 0.08f, 0.85f};
  bg.raycastTarget = false;
  SceneObject& title = engine.createObject("Title", &panel);
  box(title, {0, 1}, {0, 1}, {8, -4}, {360, 18});
  label(engine, title, "Simulated host: calls", 13, TextAlign::UpperLeft, {0.7f, 0.85f, 1, 1});
  SceneObject& listObject = engine.createObject("List", &panel);
  box(listObject, {0.5f, 1}, {0.5f, 1}, {0, -22}, {404, 70});
  auto& list = listObject.addComponent<Text>();
  list.fontSize = 12;
  list.color = {0.9f, 0.9f, 0.9f, 1};
  list.raycastTarget = false;
  SceneObject& close = button(engine, panel, "Close", "x", {1, 1}, {1, 1}, {-2, -2}, {26, 24});

  SceneObject& open = button(engine, root, "Open", "Host", {1, 0}, {1, 0}, {-8, 8}, {64, 28});
  open.setActive(false);

  SceneObject& prompt = engine.createObject("VideoPrompt", &root);
  box(prompt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {520, 220});
  prompt.addComponent<Image>().color = {0.08f, 0.08f, 0.12f, 0.95f};
  SceneObject& question = engine.createObject("Question", &prompt);
  box(question, {0.5f, 1}, {0.5f, 1}, {0, -20}, {480, 110});
  auto& q = question.addComponent<Text>();
  q.text = "Simulated rewarded video\nWatch it to earn the reward?";
  q.fontSize = 22;
  q.alignment = TextAlign::MiddleCenter;
  q.color = Color::white();
  q.raycastTarget = false;
  SceneObject& watch = button(engine, prompt, "Watch", "Watch", {0.5f, 0}, {1, 0}, {-10, 20}, {160, 48});
  SceneObject& skip = button(engine, prompt, "Skip", "Skip", {0.5f, 0}, {0, 0}, {10, 20}, {160, 48});
  prompt.setActive(false);

  console.panel_ = &panel;
  console.close_ = &close;
  console.open_ = &open;
  console.prompt_ = &prompt;
  console.watch_ = &watch;
  console.skip_ = &skip;
  console.list_ = &list;
  HostConsole* self = &console;
  close.getComponent<Button>()->onClick.connect(self, [self] { self->setPanelOpen(false); });
  open.getComponent<Button>()->onClick.connect(self, [self] { self->setPanelOpen(true); });
  watch.getComponent<Button>()->onClick.connect(self, [self] { self->choose(true); });
  skip.getComponent<Button>()->onClick.connect(self, [self] { self->choose(false); });
  return console;
}

void HostConsole::addLine(std::string line) {
  lines_.push_back(std::move(line));
  if (lines_.size() > kLines) lines_.erase(lines_.begin(), lines_.end() - kLines);
  if (!list_) return;
  std::string text;
  for (const std::string& l : lines_) text += (text.empty() ? "" : "\n") + l;
  list_->setText(std::move(text));
}

void HostConsole::askVideo(std::function<void(bool)> onChoice) {
  onChoice_ = std::move(onChoice);
  if (prompt_) prompt_->setActive(true);
}

bool HostConsole::videoPromptOpen() const { return prompt_ && prompt_->activeSelf(); }

void HostConsole::choose(bool watched) {
  if (prompt_) prompt_->setActive(false);
  if (auto done = std::exchange(onChoice_, nullptr)) done(watched);
}

void HostConsole::setPanelOpen(bool open) {
  if (panel_) panel_->setActive(open);
  if (open_) open_->setActive(!open);
}

bool HostConsole::panelOpen() const { return panel_ && panel_->activeSelf(); }

}  // namespace rc
