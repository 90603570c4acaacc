/*
 * Writes the neutral placement in place through the reference it is given.
 */
#include "publisher/ads/Quon_KuoZhan.h"

rc::Placement& Quon_KuoZhan::Zero(rc::Placement& t) {
  t.setPosition({0, 0, 0});
  t.setEulerAngles({0, 0, 0});
  t.setLocalScale({1, 1, 1});
  return t;
}
