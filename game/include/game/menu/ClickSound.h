#pragma once
// ClickSound: on a canvas's root object, beside an AudioSource holding the tap sound. When it starts it connects
// to every Button below its object (inactive panels included), and each click plays the source once, unless the
// sound setting ("music" = 1) is off at that moment. Buttons made after its start are not heard; the canvases
// that use it author their buttons up front.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rc {
class AudioSource;
}

class ClickSound : public rc::Component {
public:
  rc::Ref<rc::AudioSource> source;  // empty: the AudioSource on this object

  void start() override;

private:
  void play();
};
