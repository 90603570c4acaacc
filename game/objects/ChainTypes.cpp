/*
 * Tells the type registry how the chain components and their records are read, written and copied.
 * RigidBody2DSettings gets a codec built from its list of fields, while LinkInfo has its three
 * functions written by hand because its body and joints are stored as references to objects. Both
 * FieldTraits specializations stand ahead of registerChainTypes, since C++ requires a
 * specialization to be declared before the first use that would instantiate it.
 */
#include "game/objects/ChainTypes.h"

#include "game/objects/Chain.h"
#include "game/objects/CutMouse.h"
#include "game/objects/Link.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Body.h"
#include "platform/physics/HingeJoint.h"

template <>
struct rc::FieldTraits<RigidBody2DSettings> {
  static rc::FieldCodec make() {
    return rc::RecordCodec<RigidBody2DSettings>("body settings")
        .field("mass", &RigidBody2DSettings::mass)
        .field("linearDrag", &RigidBody2DSettings::linearDrag)
        .field("angularDrag", &RigidBody2DSettings::angularDrag)
        .field("grav", &RigidBody2DSettings::grav)
        .field("breakDistance", &RigidBody2DSettings::breakDistance)
        .build();
  }
};

// A part in a file: its object and numbers. The body and joints are written as the part's object and read
// back by position on it — its Body, its first HingeJoint (joint 1) and its second (joint 2) — since a plain
// "#id" would pick the first joint for both.
template <>
struct rc::FieldTraits<LinkInfo> {
  // The read, write and copy functions receive untyped pointers and cast them to LinkInfo, so this
  // codec may only be run on LinkInfo storage. A new LinkInfo field needs an entry in kKeys, a
  // read and a write; a reference also needs remapping in copy.
  static rc::FieldCodec make() {
    rc::FieldCodec c;
    c.typeName = "chain part";
    c.read = [](void* m, const rc::Value& v, rc::ReadContext& ctx) {
      if (!v.isObject()) rc::throwFieldType("object", v);
      LinkInfo& l = *static_cast<LinkInfo*>(m);
      // Clearing first means a key absent from the file ends up with LinkInfo's default instead of
      // whatever the target held before. It also means a read that throws later has already lost
      // the old contents.
      l = LinkInfo{};
      auto number = [&](const char* key, float& out) {
        if (const rc::Value* x = v.find(key)) out = rc::readFloat(*x);
      };
      auto whole = [&](const char* key, int& out) {
        if (const rc::Value* x = v.find(key)) out = rc::readInt(*x);
      };
      // A missing key gives null here, which the code below takes as "no reference" and not as an
      // error.
      auto part = [&](const char* key) -> rc::SceneObject* {
        const rc::Value* x = v.find(key);
        return x ? rc::readObjectRef(*x, ctx) : nullptr;
      };
      static const char* kKeys[] = {"obj",         "width",       "widthHalf",      "widthScaled",
                                    "widthScaledHalf", "leftBorder", "rightBorder", "templateId",
                                    "templateIdNext", "templateIdPrev", "rb2D", "hingleJoint_1", "hingleJoint_2"};
      // Keys are checked before any value is read. A misspelt "widht" therefore stops the load
      // with its name in the message, where otherwise width would quietly stay at its default.
      for (const auto& [key, value] : v.asObject()) {
        bool known = false;
        for (const char* k : kKeys) known = known || key == k;
        if (!known) throw rc::LoadError("chain part: unknown field '" + key + "'");
      }
      l.obj.reset(part("obj"));
      number("width", l.width);
      number("widthHalf", l.widthHalf);
      number("widthScaled", l.widthScaled);
      number("widthScaledHalf", l.widthScaledHalf);
      number("leftBorder", l.leftBorder);
      number("rightBorder", l.rightBorder);
      whole("templateId", l.templateId);
      whole("templateIdNext", l.templateIdNext);
      whole("templateIdPrev", l.templateIdPrev);
      // The file names only the object, and the Body is looked up on it. No object leaves rb2D
      // empty, but an object that has no Body stops the load.
      if (rc::SceneObject* o = part("rb2D")) {
        l.rb2D.reset(o->getComponent<rc::Body>());
        if (!l.rb2D) throw rc::LoadError("rb2D: '" + o->name() + "' has no Body");
      }
      // k is both the joint's key and its index on the object: hingleJoint_1 takes joints[0] and
      // hingleJoint_2 takes joints[1]. The two keys may name the same object or different ones.
      for (int k = 0; k < 2; ++k) {
        const char* key = k == 0 ? "hingleJoint_1" : "hingleJoint_2";
        rc::SceneObject* o = part(key);
        if (!o) continue;
        auto joints = o->getComponents<rc::HingeJoint>();
        // With a single joint on the object, hingleJoint_1 passes (1 <= 0 is false) but
        // hingleJoint_2 fails (1 <= 1) and the message asks for number 2. The test also keeps the
        // index below in range.
        if (static_cast<int>(joints.size()) <= k)
          throw rc::LoadError(std::string(key) + ": '" + o->name() + "' has no HingeJoint number " + std::to_string(k + 1));
        (k == 0 ? l.hingleJoint_1 : l.hingleJoint_2).reset(joints[static_cast<size_t>(k)]);
      }
    };
    c.write = [](const void* m, rc::WriteContext& ctx) {
      const LinkInfo& l = *static_cast<const LinkInfo*>(m);
      // Only the owning object is written, not which joint was meant, so reading back depends on
      // joint 1 being the object's first HingeJoint and joint 2 its second.
      auto ref = [&](const rc::Component* comp) {
        return comp ? rc::writeObjectRef(&comp->object(), ctx) : rc::Value();
      };
      rc::Value out;
      out.set("obj", rc::writeObjectRef(l.obj.get(), ctx));
      out.set("width", l.width);
      out.set("widthHalf", l.widthHalf);
      out.set("widthScaled", l.widthScaled);
      out.set("widthScaledHalf", l.widthScaledHalf);
      out.set("leftBorder", l.leftBorder);
      out.set("rightBorder", l.rightBorder);
      out.set("templateId", l.templateId);
      out.set("templateIdNext", l.templateIdNext);
      out.set("templateIdPrev", l.templateIdPrev);
      out.set("rb2D", ref(l.rb2D.get()));
      out.set("hingleJoint_1", ref(l.hingleJoint_1.get()));
      out.set("hingleJoint_2", ref(l.hingleJoint_2.get()));
      return out;
    };
    c.copy = [](void* d, const void* s, const rc::RemapContext& ctx) {
      LinkInfo& dst = *static_cast<LinkInfo*>(d);
      const LinkInfo& src = *static_cast<const LinkInfo*>(s);
      // The assignment brings over the numbers, but it also leaves all four references pointing at
      // the source's parts. Each one is then replaced by what the remap context gives for it, so
      // this line must come before the remapping. An empty reference stays empty without asking
      // the context, and a mapped component of another type becomes null through the dynamic_cast.
      dst = src;
      dst.obj.reset(src.obj ? ctx.map(src.obj.get()) : nullptr);
      dst.rb2D.reset(src.rb2D ? dynamic_cast<rc::Body*>(ctx.map(src.rb2D.get())) : nullptr);
      dst.hingleJoint_1.reset(src.hingleJoint_1 ? dynamic_cast<rc::HingeJoint*>(ctx.map(src.hingleJoint_1.get())) : nullptr);
      dst.hingleJoint_2.reset(src.hingleJoint_2 ? dynamic_cast<rc::HingeJoint*>(ctx.map(src.hingleJoint_2.get())) : nullptr);
    };
    return c;
  }
};

void registerChainTypes(rc::TypeRegistry& types) {
  types.component<Link>("Link");
  types.component<CutMouse>("CutMouse")
      .field("cutOn", &CutMouse::cutOn)
      .field("oldMouse", &CutMouse::oldMouse)
      .field("currentMouse", &CutMouse::currentMouse);
  // The numbers beside the chainMode labels repeat the values of ChainMode, so a change to that
  // enum has to be made here as well. The two snapOff messages are the same methods that
  // ChainController forwards to.
  types.component<Chain>("Chain")
      .field("A", &Chain::A)
      .field("B", &Chain::B)
      .field("_tempA", &Chain::_tempA)
      .field("_tempB", &Chain::_tempB)
      .field("anchorOffset", &Chain::anchorOffset)
      .field("coilASpeed", &Chain::coilASpeed)
      .field("coilBSpeed", &Chain::coilBSpeed)
      .field("snapToA", &Chain::snapToA)
      .field("snapToB", &Chain::snapToB)
      .enumField("chainMode", &Chain::chainMode, {{"None", 0}, {"Queue", 1}, {"Random", 2}})
      .field("templateId", &Chain::templateId)
      .field("queueOffset", &Chain::queueOffset)
      .field("offsetA", &Chain::offsetA)
      .field("offsetB", &Chain::offsetB)
      .field("scaleFactorXY", &Chain::scaleFactorXY)
      .field("autoAspectRatio", &Chain::autoAspectRatio)
      .field("scaleFactorX", &Chain::scaleFactorX)
      .field("scaleFactorY", &Chain::scaleFactorY)
      .field("templatesList", &Chain::templatesList)
      .field("templateListClone", &Chain::templateListClone)
      .field("links", &Chain::links)
      .field("_templatesListWidths", &Chain::_templatesListWidths)
      .field("rbSettings", &Chain::rbSettings)
      .field("enableBreakCheck", &Chain::enableBreakCheck)
      .field("updateBreakTick", &Chain::updateBreakTick)
      .field("lastBreakTickTime", &Chain::lastBreakTickTime)
      .field("lastRightBorder", &Chain::lastRightBorder)
      .field("currentId", &Chain::currentId)
      .field("oldPosA", &Chain::oldPosA)
      .field("oldPosB", &Chain::oldPosB)
      .message("snapOffA", &Chain::snapOffA)
      .message("snapOffB", &Chain::snapOffB);
}
