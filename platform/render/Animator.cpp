/*
 * Plays sprite clips chosen by named bool parameters. Each advance picks the first clip whose
 * condition holds, restarts or continues its clock, turns the clock into a frame number and writes
 * that frame's sprite to a SpriteRenderer. Setting a parameter changes nothing on screen by
 * itself; the next advance reads it. The codecs at the top load and save parameters and clips,
 * raising LoadError for a missing parameter name or a wrongly typed name, parameter or flag.
 */
#include "platform/render/Animator.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/SpriteRenderer.h"

namespace rc {

namespace {

std::string readString(const Value& v, const char* what) {
  if (!v.isString()) throw LoadError(std::string(what) + " must be a string");
  return v.asString();
}
bool readBool(const Value& v, const char* what) {
  if (!v.isBool()) throw LoadError(std::string(what) + " must be true or false");
  return v.asBool();
}

}  // namespace

FieldCodec FieldTraits<AnimatorParameter>::make() {
  return plainCodec<AnimatorParameter>(
      "animator parameter",
      [](AnimatorParameter& p, const Value& v, ReadContext&) {
        if (!v.isObject()) throwFieldType("object with name and value", v);
        const Value* name = v.find("name");
        if (!name) throw LoadError("an animator parameter needs a name");
        p.name = readString(*name, "parameter name");
        // A missing value is stored as false, so nothing that p held before the read survives.
        p.value = v.find("value") ? readBool(*v.find("value"), "parameter value") : false;
      },
      [](const AnimatorParameter& p, WriteContext&) {
        Value out;
        out.set("name", Value(p.name));
        out.set("value", Value(p.value));
        return out;
      });
}

FieldCodec FieldTraits<AnimatorClip>::make() {
  return plainCodec<AnimatorClip>(
      "animator clip",
      [](AnimatorClip& c, const Value& v, ReadContext& ctx) {
        if (!v.isObject()) throwFieldType("object with frames", v);
        // Starts from a default clip, so keys absent from the data get their defaults rather than
        // what c held before.
        c = AnimatorClip();
        if (const Value* n = v.find("name")) c.name = readString(*n, "clip name");
        if (const Value* p = v.find("parameter")) c.parameter = readString(*p, "clip parameter");
        if (const Value* b = v.find("value")) c.value = readBool(*b, "clip value");
        if (const Value* l = v.find("loop")) c.loop = readBool(*l, "clip loop");
        if (const Value* f = v.find("frames")) codecFor<std::vector<Sprite>>().read(&c.frames, *f, ctx);
      },
      [](const AnimatorClip& c, WriteContext& ctx) {
        Value out;
        out.set("name", Value(c.name));
        out.set("parameter", Value(c.parameter));
        out.set("value", Value(c.value));
        out.set("loop", Value(c.loop));
        out.set("frames", codecFor<std::vector<Sprite>>().write(&c.frames, ctx));
        return out;
      });
}

// Changes the first parameter of that name, the same one getBool reads, or adds it when there is
// none; code may therefore set names that the scene never listed.
void Animator::setBool(std::string_view name, bool value) {
  for (auto& p : parameters)
    if (p.name == name) {
      p.value = value;
      return;
    }
  parameters.push_back({std::string(name), value});
}

bool Animator::getBool(std::string_view name) const {
  for (const auto& p : parameters)
    if (p.name == name) return p.value;
  // An unknown name reads as false, so a clip that waits for false on an unlisted parameter
  // matches. hasParameter tells the two cases apart.
  return false;
}

bool Animator::hasParameter(std::string_view name) const {
  for (const auto& p : parameters)
    if (p.name == name) return true;
  return false;
}

// The range check covers an index of -1, when no clip matched, and a clip list that has become
// shorter since the index was chosen.
const AnimatorClip* Animator::currentClip() const {
  return clipIndex_ >= 0 && clipIndex_ < static_cast<int>(clips.size()) ? &clips[static_cast<size_t>(clipIndex_)]
                                                                        : nullptr;
}

SpriteRenderer* Animator::resolveTarget() {
  if (SpriteRenderer* t = target.get()) return t;
  return object().getComponent<SpriteRenderer>();
}

// A step of zero time chooses a clip and shows its frame at once, without moving the clock.
void Animator::start() { advance(0); }

void Animator::advance(float dt) {
  int chosen = -1;
  for (size_t i = 0; i < clips.size(); ++i) {
    const AnimatorClip& c = clips[i];
    // List order is priority: a clip with no parameter matches unconditionally, so it works as a
    // fallback at the end and hides the clips placed after it.
    if (c.parameter.empty() || getBool(c.parameter) == c.value) {
      chosen = static_cast<int>(i);
      break;
    }
  }
  // The index is compared, so setting a parameter to the value it already has does not restart the
  // clip. On a change dt is not added, and the new clip begins exactly at frame 0.
  if (chosen != clipIndex_) {
    clipIndex_ = chosen;
    frame_ = 0;
    clock_ = 0;
  } else if (chosen >= 0 && frameRate > 0) {
    clock_ += dt * speed;
    const AnimatorClip& c = clips[static_cast<size_t>(chosen)];
    int n = static_cast<int>(c.frames.size());
    if (n > 0) {
      // Keep the clock within one cycle so that a long-running loop does not lose float precision.
      float cycle = static_cast<float>(n) / frameRate;
      // With 4 frames at 10 per second a cycle is 0.4 s: a looping clock of 0.45 wraps to 0.05 and
      // shows frame 0.
      if (c.loop && clock_ >= cycle) clock_ = std::fmod(clock_, cycle);
      int step = static_cast<int>(std::floor(clock_ * frameRate));
      // The modulo also catches a clock just under a full cycle whose product rounds up to n.
      // Without looping, 0.45 s in the same clip gives step 4, held at the last frame, 3.
      frame_ = c.loop ? step % n : std::min(step, n - 1);
    }
  }
  if (chosen < 0) return;
  const AnimatorClip& c = clips[static_cast<size_t>(chosen)];
  // With no matching clip or no frames, the renderer keeps the sprite it already has.
  if (c.frames.empty()) return;
  if (SpriteRenderer* r = resolveTarget()) r->sprite = c.frames[static_cast<size_t>(frame_)];
}

RC_REGISTRATION(Animator) {
  types.component<Animator>("Animator")
      .field("target", &Animator::target, "empty: the sprite renderer on the same object")
      .field("frameRate", &Animator::frameRate, "frames per second")
      .field("speed", &Animator::speed, "multiplies the frame time")
      .field("parameters", &Animator::parameters,
             "named bool parameters and their starting values ({\"name\", \"value\"})")
      .field("clips", &Animator::clips,
             "clips: {\"parameter\", \"value\", \"frames\" (sprites), \"loop\"}; the first whose parameter has its "
             "value plays");
}

}  // namespace rc
