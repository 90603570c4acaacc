/*
 * Finds the one Chain on objects of a given name, runs its layout steps in order and turns the
 * outcome into a message. The steps' return values are not used for this: failures are picked up
 * from the log while they run.
 */
#include "app/ChainLayout.h"

#include <functional>
#include <memory>
#include <vector>

#include "game/objects/Chain.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rc::app {

namespace {

// Collects what the layout logs as errors, so that a layout that went wrong is not written.
class ErrorSink : public LogSink {
public:
  // Lower levels are ignored; two errors "a" and "b" become "a; b".
  void write(const LogEntry& entry) override {
    if (entry.level == LogLevel::Error) errors += (errors.empty() ? "" : "; ") + entry.text;
  }
  std::string errors;
};

}  // namespace

std::string layoutChain(Engine&, Scene& scene, const std::string& object) {
  std::vector<Chain*> found;
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    // An object with the right name but no Chain is passed over, so it does not make the name
    // ambiguous.
    if (o.name() == object)
      if (auto* c = o.getComponent<Chain>()) found.push_back(c);
    for (auto& ch : o.children()) walk(*ch);
  };
  for (auto& r : scene.roots()) walk(*r);
  if (found.empty()) return "no object named '" + object + "' carries a Chain";
  if (found.size() > 1)
    return std::to_string(found.size()) + " objects named '" + object +
           "' carry a Chain; give the one to lay out a name of its own";

  auto errors = std::make_shared<ErrorSink>();
  Log::addSink(errors);
  Chain& chain = *found.front();
  // Runs before the choice below, so both branches start from checked ends.
  chain.checkABObjects();
  if (chain.templateListAndCloneIsDifferent()) chain.rebuildRope();
  else chain.mainEditorUpdate();
  chain.updateChainSettingsRB2D();
  Log::removeSink(errors);
  if (!errors->errors.empty()) return "chain '" + object + "': " + errors->errors;
  // Catches a layout that logged no error yet left the chain empty.
  if (chain.linksCount() == 0) return "chain '" + object + "' has no parts after the layout (no usable template)";
  return {};
}

}  // namespace rc::app
