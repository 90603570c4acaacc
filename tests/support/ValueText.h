#pragma once
// Value → compact JSON text (key order kept), for tests that compare or print documents.
#include <string>

#include "platform/core/Value.h"

namespace rc::test {
std::string toText(const Value& v);
}
