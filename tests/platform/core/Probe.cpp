/*
 * Registers the probe components under the type, field and message names that test scenes use, and
 * owns the single process-wide journal that every probe writes its calls to.
 */
#include "tests/platform/core/Probe.h"

namespace rc::test {

std::vector<std::string>& journal() {
  static std::vector<std::string> entries;
  return entries;
}

void registerProbes(TypeRegistry& types) {
  types.component<Probe>("Probe")
      .field("label", &Probe::label)
      .field("value", &Probe::value)
      .field("target", &Probe::target)
      .field("other", &Probe::other)
      .field("numbers", &Probe::numbers)
      .message("Ping", &Probe::Ping)
      .message("Say", &Probe::Say);
  types.component<EarlyProbe, Probe>("EarlyProbe").order(-100);
}

}  // namespace rc::test
