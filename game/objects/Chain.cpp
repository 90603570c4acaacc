/*
 * Runs a chain of physics parts between the anchors A and B. links holds the parts from A to B: a
 * part's joint 1 ties it to the part before it or to A, and joint 2 ties the end part to B. Each
 * update() winds at A, then at B, then looks for an overstretched joint. Winding moves the anchor
 * of an end joint and adds or removes a part when the gap allows. The codecs at the end read,
 * write and copy the parts with their references.
 */
#include "game/objects/Chain.h"

#include <cmath>

#include "game/objects/Link.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Body.h"
#include "platform/physics/HingeJoint.h"

namespace {

// Hinge anchors are given in an object's local frame, while gaps and directions are measured in
// the world; these three helpers convert between the two.
rc::Vec2 worldPoint(const rc::SceneObject& o, rc::Vec2 local) {
  return o.placement().transformPoint({local.x, local.y, 0}).xy();
}
rc::Vec2 localPoint(const rc::SceneObject& o, rc::Vec2 world) {
  return o.placement().inverseTransformPoint({world.x, world.y, 0}).xy();
}
// For directions, which must not be shifted by the object's position as localPoint() would do.
rc::Vec2 localDirection(const rc::SceneObject& o, rc::Vec2 world) {
  return o.placement().inverseTransformDirection({world.x, world.y, 0}).xy();
}

}  // namespace

Chain::Chain() : chainController_(std::make_unique<ChainController>(*this)) {}
Chain::~Chain() = default;

std::string Chain::where() const { return "Chain on '" + name() + "'"; }

bool Chain::running() const { return object().live() && !object().pendingDestroy(); }

// A template counts only with a measured width at the same index. With three templates and two
// widths, id 2 is refused.
bool Chain::validTemplate(int id) const {
  return id >= 0 && id < static_cast<int>(templatesList.size()) && templatesList[id].get() &&
         id < static_cast<int>(_templatesListWidths.size());
}

float Chain::templateWidth(int id) const { return validTemplate(id) ? _templatesListWidths[id] : 0; }

rc::Body* Chain::bodyOf(rc::SceneObject* anchor) const { return anchor ? anchor->getComponent<rc::Body>() : nullptr; }

// An anchor that has a Body keeps it as it is. One without gets a kinematic body, which holds the
// chain without being moved by its pull.
rc::Body* Chain::ensureAnchorBody(rc::SceneObject* anchor) {
  if (!anchor) return nullptr;
  if (auto* b = anchor->getComponent<rc::Body>()) return b;
  auto& b = anchor->addComponent<rc::Body>();
  b.setType(rc::BodyType::Kinematic);
  return &b;
}

// --- run time ---

void Chain::CutMe(rc::SceneObject& obj) {
  if (!obj.getComponent<Link>()) return;
  if (auto* joint = obj.getComponent<rc::HingeJoint>()) joint->setEnabled(false);
}

// Turns off the joint that ties a part to A. The joint and the part both remain, so the loose
// chain is still listed in links. snapOffB() does the same with joint 2 at B.
void Chain::snapOffA() {
  if (!running()) return;
  rc::Body* a = bodyOf(A.get());
  for (auto& l : links)
    if (l.hingle1_IsActiveAndConnectedTo(a)) {
      l.hingleJoint_1->setEnabled(false);
      return;
    }
}

void Chain::snapOffB() {
  if (!running()) return;
  rc::Body* b = bodyOf(B.get());
  for (auto& l : links)
    if (l.hingle2_IsExistActiveAndConnectedTo(b)) {
      l.hingleJoint_2->setEnabled(false);
      return;
    }
}

void Chain::start() {
  // Callbacks are not stored with the level.
  subscribeLinksFromEditOnRemoveLinkHandler();
}

void Chain::update() {
  coilACheck();
  coilBCheck();
  updateBreak();
}

// Gives every listed part a callback that takes its entry out of links. Parts that already have
// one, such as those made by createBasicPart(), are passed over.
void Chain::subscribeLinksFromEditOnRemoveLinkHandler() {
  // A Ref and not a bare pointer, because a part may outlive the chain; the callback then finds
  // null and does nothing.
  rc::Ref<Chain> self(this);
  for (auto& l : links) {
    rc::SceneObject* o = l.obj.get();
    Link* link = o ? o->getComponent<Link>() : nullptr;
    if (!link || link->removeMeFromList) continue;
    link->removeMeFromList = [self](rc::SceneObject& gone) {
      if (Chain* c = self.get()) c->removeLinkHandler(gone);
    };
  }
}

// Drops the entry of a part that was removed from outside the chain. Parts the chain takes in
// itself do not come through here, since destroyPart() clears their callback first.
void Chain::removeLinkHandler(rc::SceneObject& obj) {
  for (auto it = links.begin(); it != links.end(); ++it) {
    if (it->obj.get() != &obj) continue;
    if (auto* link = obj.getComponent<Link>()) link->removeMeFromList = nullptr;
    links.erase(it);
    // The erase ends the validity of the iterator, so the loop must not go on.
    return;
  }
}

// Breaks at most one joint per check, the one with the widest gap; other overstretched joints wait
// for a later tick.
void Chain::updateBreak() {
  if (!enableBreakCheck) return;
  const double now = engine().clock().time();
  if (!(now > static_cast<double>(lastBreakTickTime) + updateBreakTick)) return;
  lastBreakTickTime = static_cast<float>(now);
  // Squared gaps: no square root per joint.
  int worst = -1;
  // Starting from the limit means that a joint must exceed it to be chosen at all. The value is
  // compared with a squared gap, so a breakDistance of 0.25 is passed once the anchors are more
  // than 0.5 apart.
  float worstGap = rbSettings.breakDistance;
  // Starts at 1 because the first part's joint 1 is the tie to A. That tie and the one to B are
  // not measured, so only joints between parts can break here.
  for (size_t i = 1; i < links.size(); ++i) {
    rc::HingeJoint* j = links[i].hingleJoint_1.get();
    if (!j || !j->isActiveAndEnabled() || !j->isActive() || !j->connectedBody()) continue;
    float gap = (j->anchorWorldPosition() - j->connectedAnchorWorldPosition()).lengthSquared();
    if (gap > worstGap) {
      worstGap = gap;
      worst = static_cast<int>(i);
    }
  }
  if (worst >= 0) links[static_cast<size_t>(worst)].hingleJoint_1->setEnabled(false);
}

// --- coiling ---

void Chain::coilACheck() {
  if (coilASpeed == 0 || templatesList.empty() || !A) return;
  const float s = coilASpeed * kCoilStep;
  rc::SceneObject& a = *A;
  rc::Body* aBody = bodyOf(&a);
  if (s < 0) {
    if (links.empty() || !links.front().hingle1_IsActiveAndConnectedTo(aBody)) return;
    LinkInfo& first = links.front();
    rc::HingeJoint& joint = *first.hingleJoint_1;
    // d is how far the joint's anchor on A still lies from the attachment point. s is negative
    // here, so with a distance of 0.5 and a step of -0.1 the anchor moves to 0.4 in the same
    // direction.
    rc::Vec2 d = joint.connectedAnchor() - offsetA;
    float n = d.length() + s;
    joint.setConnectedAnchor(offsetA + d.normalized() * n);
    if (n > kTakenIn) return;
    // The second part takes over the tie to A before the first one goes. Its anchor on A is put
    // where its left end is now, and the next calls reel it in from there. If this joint was
    // already broken, the rest of the chain stays loose.
    if (links.size() > 1 && links[1].hingle1_IsActiveAndConnectedTo(first.rb2D.get())) {
      LinkInfo& second = links[1];
      rc::Vec2 leftEnd = worldPoint(*second.obj, {-second.widthHalf, 0});
      second.hingleJoint_1->setConnectedBody(aBody);
      second.hingleJoint_1->setAutoConfigureConnectedAnchor(false);
      second.hingleJoint_1->setConnectedAnchor(localPoint(a, leftEnd));
    }
    // first refers into links, so the part is destroyed before its entry is erased.
    destroyPart(first);
    links.erase(links.begin());
    return;
  }
  if (!links.empty() && aBody && links.front().hingleJoint_1 && links.front().hingleJoint_1->connectedBody() == aBody) {
    LinkInfo& first = links.front();
    rc::HingeJoint& joint = *first.hingleJoint_1;
    rc::Vec2 pA = worldPoint(a, offsetA);
    // The world distance from A's attachment point to the part's left end, with this step added.
    float g = rc::Vec2::distance(pA, worldPoint(*first.obj, {-first.widthHalf, 0})) + s;
    if (links.size() > 1 && links[1].hingle1_IsActiveAndConnectedTo(first.rb2D.get())) {
      // With a second part present, the anchor moves along the line from the first part's centre
      // to the second's, so the part leaves A in the direction of the chain. The direction is
      // turned into A's frame because the anchor is stored there.
      rc::Vec2 along =
          (links[1].obj->placement().position().xy() - first.obj->placement().position().xy()).normalized();
      joint.setConnectedAnchor(joint.connectedAnchor() + localDirection(a, along) * s);
    } else {
      joint.setConnectedAnchor(offsetA + rc::Vec2{0, -g});  // a lone part hangs straight down
    }
    // templateIdPrev was settled when the part was made, so the gap is measured against the very
    // template that will fill it. With a width of 1, an anchorOffset of 0.2 and a scaleFactorX of
    // 2, the part goes in at a gap of 2.4.
    int prev = first.templateIdPrev;
    if (validTemplate(prev) && g >= (templateWidth(prev) + anchorOffset) * scaleFactorX) addPartFromA(prev);
    return;
  }
  // Reached when links is empty or its first part is not connected to A's body: a new part starts
  // at A.
  addPartFromA(chooseTemplateId(false));
}

// The mirror of coilACheck() at the other end, working on joint 2 of the last part.
void Chain::coilBCheck() {
  if (coilBSpeed == 0 || templatesList.empty() || !B) return;
  const float s = coilBSpeed * kCoilStep;
  rc::SceneObject& b = *B;
  rc::Body* bBody = bodyOf(&b);
  if (s < 0) {
    if (links.empty() || !links.back().hingle2_IsExistActiveAndConnectedTo(bBody)) return;
    LinkInfo& last = links.back();
    rc::HingeJoint& joint = *last.hingleJoint_2;
    rc::Vec2 d = joint.connectedAnchor() - offsetB;
    float n = d.length() + s;
    joint.setConnectedAnchor(offsetB + d.normalized() * n);
    if (n > kTakenIn) return;
    if (links.size() > 1) {
      LinkInfo& prev = links[links.size() - 2];
      // The part before the last takes over the tie to B, provided that the two are still joined.
      // It may have no joint 2, since addPartFromB() removes it from a part that stops being the
      // end, so one is added if needed.
      if (last.hingle1_IsActiveAndConnectedTo(prev.rb2D.get())) {
        rc::Vec2 rightEnd = worldPoint(*prev.obj, {prev.widthHalf, 0});
        if (!prev.hingleJoint_2) prev.hingleJoint_2 = &prev.obj->addComponent<rc::HingeJoint>();
        rc::HingeJoint& j2 = *prev.hingleJoint_2;
        j2.setAutoConfigureConnectedAnchor(false);
        j2.setConnectedBody(bBody);
        j2.setAnchor({prev.widthHalf, 0});
        j2.setConnectedAnchor(localPoint(b, rightEnd));
      }
    }
    // last refers into links, so the entry is popped after the part is destroyed.
    destroyPart(last);
    links.pop_back();
    return;
  }
  if (!links.empty() && links.back().hingle2_IsExistActiveAndConnectedTo(bBody)) {
    LinkInfo& last = links.back();
    rc::HingeJoint& joint = *last.hingleJoint_2;
    rc::Vec2 pB = worldPoint(b, offsetB);
    float g = rc::Vec2::distance(pB, worldPoint(*last.obj, {last.widthHalf, 0})) + s;
    LinkInfo* prev = links.size() > 1 ? &links[links.size() - 2] : nullptr;
    if (prev && last.hingle1_IsActiveAndConnectedTo(prev->rb2D.get())) {
      // Points from the last part back to the one before it, so that the part leaves B towards the
      // rest of the chain.
      rc::Vec2 along = (prev->obj->placement().position().xy() - last.obj->placement().position().xy()).normalized();
      joint.setConnectedAnchor(joint.connectedAnchor() + localDirection(b, along) * s);
    } else {
      joint.setConnectedAnchor(offsetB + rc::Vec2{0, -g});
    }
    int next = last.templateIdNext;
    if (validTemplate(next) && g >= (templateWidth(next) + anchorOffset) * scaleFactorX) addPartFromB(next);
    return;
  }
  // Reached when no active joint ties the last part to B; addPartFromB() then starts a part that
  // hangs from B alone.
  addPartFromB(chooseTemplateId(true));
}

// --- adding parts at the ends ---

void Chain::placePart(LinkInfo& part, rc::Vec2 center, rc::Vec2 dir) {
  rc::Placement& p = part.obj->placement();
  p.setPosition({center.x, center.y, p.position().z});
  p.setRotation(rc::Quat::fromZ(std::atan2(dir.y, dir.x) * rc::kRadToDeg));
}

// Puts a new part between A and the first part, or a separate one at A if the first part is not
// tied to it. Returns false, with links unchanged, when A is missing or the template is not valid.
bool Chain::addPartFromA(int id) {
  if (!A) return false;
  rc::SceneObject& a = *A;
  rc::Body* aBody = ensureAnchorBody(&a);
  rc::Vec2 pA = worldPoint(a, offsetA);
  bool joined = !links.empty() && links.front().hingle1_IsActiveAndConnectedTo(aBody);
  // Used when there is no tied part to take a direction from, or when its centre lies almost on
  // the attachment point and gives none.
  rc::Vec2 dir{1, 0};
  if (joined) {
    rc::Vec2 d = links.front().obj->placement().position().xy() - pA;
    if (d.lengthSquared() > 1e-12f) dir = d.normalized();
  }
  LinkInfo part = createBasicPart(id, false);
  if (!part.obj) return false;
  // The centre lies half a scaled width from A, which puts the part's left end on the attachment
  // point. From (0, 0) with dir (0, -1) and a half width of 0.5 the centre is (0, -0.5).
  placePart(part, pA + dir * part.widthScaledHalf, dir);
  if (joined) {
    LinkInfo& old = links.front();
    // The old first part lets go of A and hangs on the new one. Both anchors reach half of
    // anchorOffset past their part's end, so an anchorOffset of 0.2 leaves 0.1 on each side and a
    // gap of 0.2 between the ends.
    old.hingleJoint_1->setConnectedBody(part.rb2D.get());
    old.hingleJoint_1->setConnectedAnchor({part.widthHalf + anchorOffset / 2, 0});
    old.hingleJoint_1->setAnchor({-(old.widthHalf + anchorOffset / 2), 0});
  }
  rc::HingeJoint& j = *part.hingleJoint_1;
  j.setConnectedBody(aBody);
  j.setConnectedAnchor(offsetA);
  j.setAnchor({-part.widthHalf, 0});
  // Inserting at the front moves the entries, so references into links do not survive it;
  // coilACheck() returns right after its call for that reason.
  links.insert(links.begin(), part);
  return true;
}

// Adds a part at B. Unlike at A, it is the new part's own joint 1 that ties it to the old last
// part, and it gets a joint 2 for B.
bool Chain::addPartFromB(int id) {
  if (!B) return false;
  rc::SceneObject& b = *B;
  rc::Body* bBody = ensureAnchorBody(&b);
  rc::Vec2 pB = worldPoint(b, offsetB);
  bool joined = !links.empty() && links.back().hingle2_IsExistActiveAndConnectedTo(bBody);
  rc::Vec2 dir{1, 0};
  if (joined) {
    rc::Vec2 d = pB - links.back().obj->placement().position().xy();
    if (d.lengthSquared() > 1e-12f) dir = d.normalized();
  }
  LinkInfo part = createBasicPart(id, true);
  if (!part.obj) return false;
  placePart(part, pB - dir * part.widthScaledHalf, dir);
  if (joined) {
    LinkInfo& old = links.back();
    // The old last part has to give up its tie to B, or it would stay pinned there beside the new
    // part.
    removeJoint2(old);
    // A part that hung from B alone has a joint 1 without a connected body; it is kept off.
    if (old.hingleJoint_1 && !old.hingleJoint_1->connectedBody()) old.hingleJoint_1->setEnabled(false);
    part.hingleJoint_1->setConnectedBody(old.rb2D.get());
    part.hingleJoint_1->setConnectedAnchor({old.widthHalf + anchorOffset / 2, 0});
    part.hingleJoint_1->setAnchor({-(part.widthHalf + anchorOffset / 2), 0});
  } else {
    // createBasicPart() makes joint 1 for every part. With no neighbour to tie it to, it is turned
    // off and the part hangs by joint 2.
    part.hingleJoint_1->setEnabled(false);
  }
  // Added after joint 1, and that order matters: readLinkComponents() tells the two joints apart
  // by their position on the object.
  rc::HingeJoint& j2 = part.obj->addComponent<rc::HingeJoint>();
  j2.setAutoConfigureConnectedAnchor(false);
  j2.setConnectedBody(bBody);
  j2.setConnectedAnchor(offsetB);
  j2.setAnchor({part.widthHalf, 0});
  part.hingleJoint_2 = &j2;
  links.push_back(part);
  return true;
}

void Chain::removeJoint2(LinkInfo& part) {
  if (rc::HingeJoint* j = part.hingleJoint_2.get()) {
    j->setEnabled(false);  // the Box2D joint goes now; the component at the end of the frame
    engine().destroy(*j);
  }
  part.hingleJoint_2.reset();
}

void Chain::destroyPart(LinkInfo& part) {
  rc::SceneObject* o = part.obj.get();
  if (!o) return;
  if (auto* link = o->getComponent<Link>()) link->removeMeFromList = nullptr;  // the caller updates links
  engine().destroy(*o);
}

// Copies a template below the chain's object and fits it with a Body, joint 1 and a Link. Placing
// the part, connecting the joint and adding the entry to links are left to the caller. An invalid
// id gives a part without obj, which callers must test for.
LinkInfo Chain::createBasicPart(int id, bool toEnd) {
  LinkInfo part;
  if (!validTemplate(id)) {
    rc::Log::error(where() + ": no template " + std::to_string(id) + " among " + std::to_string(templatesList.size()) +
                   " measured templates; no part added");
    return part;
  }
  const int n = static_cast<int>(templatesList.size());
  rc::Random& random = engine().random();
  rc::SceneObject& copy = engine().copy(*templatesList[id].get(), rc::Vec3{}, rc::Quat{}, &object());
  part.obj = &copy;
  part.templateId = id;
  // templateIdNext is the template to add on this part's B side and templateIdPrev the one on its
  // A side; coiling reads them later. In Queue mode with three templates, id 2 has next 0 and prev
  // 1, and id 0 has prev 2.
  switch (chainMode) {
    case ChainMode::None: part.templateIdNext = part.templateIdPrev = id; break;
    case ChainMode::Queue:
      part.templateIdNext = id + 1 < n ? id + 1 : 0;
      part.templateIdPrev = id > 0 ? id - 1 : n - 1;
      break;
    case ChainMode::Random:
      // The side that faces the chain takes the id of the part already there; the open side is
      // drawn at random.
      if (toEnd) {
        part.templateIdNext = random.rangeInt(0, n);
        part.templateIdPrev = links.empty() ? random.rangeInt(0, n) : links.back().templateId;
      } else {
        part.templateIdNext = links.empty() ? random.rangeInt(0, n) : links.front().templateId;
        part.templateIdPrev = random.rangeInt(0, n);
      }
      break;
  }
  part.width = _templatesListWidths[static_cast<size_t>(id)];
  part.widthHalf = part.width / 2;
  part.updateScaleAndScaleProps(scaleFactorX, scaleFactorY);
  rc::Body* body = copy.getComponent<rc::Body>();
  // A template may bring its own Body; one is added just when the copy has none.
  if (!body) body = &copy.addComponent<rc::Body>();
  part.rb2D = body;
  rc::HingeJoint& joint = copy.addComponent<rc::HingeJoint>();
  // addPartFromA() and addPartFromB() set the connected anchors themselves, so the automatic
  // placement must be off.
  joint.setAutoConfigureConnectedAnchor(false);
  part.hingleJoint_1 = &joint;
  Link& link = copy.addComponent<Link>();
  rc::Ref<Chain> self(this);
  link.removeMeFromList = [self](rc::SceneObject& gone) {
    if (Chain* c = self.get()) c->removeLinkHandler(gone);
  };
  return part;
}

// Picks the template for a part added where no tied part at that end could name one. atEnd matters
// in Random mode, where it selects which end of links is asked.
int Chain::chooseTemplateId(bool atEnd) {
  const int n = static_cast<int>(templatesList.size());
  int id = templateId;
  switch (chainMode) {
    case ChainMode::None: id = templateId; break;
    case ChainMode::Queue:
      // With queueOffset 1, four parts and three templates, (1 + 4) % 3 gives 2. An offset of -1
      // on an empty chain gives -1, which validTemplate() refuses, so no part is added.
      id = n > 0 ? (queueOffset + static_cast<int>(links.size())) % n : 0;  // C++ %: the dividend's sign
      break;
    case ChainMode::Random:
      if (links.empty()) id = engine().random().rangeInt(0, n);
      else id = atEnd ? links.back().templateIdNext : links.front().templateIdPrev;
      break;
  }
  currentId = id;
  return id;
}

// Must stand before the registration of Chain, whose rbSettings field has this type.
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

namespace {

// The same keys that writeLink() writes. A field added there has to be listed here too, or files
// written with it are refused on reading.
const char* const kLinkKeys[] = {"obj",        "width",         "widthHalf",    "widthScaled",    "widthScaledHalf",
                                 "leftBorder", "rightBorder",   "templateId",   "templateIdNext", "templateIdPrev",
                                 "rb2D",       "hingleJoint_1", "hingleJoint_2"};

// Makes a misspelt key stop the load with its name, where it would otherwise leave a default value
// unnoticed.
void refuseUnknownLinkKeys(const rc::Value& v) {
  for (const auto& [key, value] : v.asObject()) {
    bool known = false;
    for (const char* k : kLinkKeys) known = known || key == k;
    if (!known) throw rc::LoadError("chain part: unknown field '" + key + "'");
  }
}

rc::SceneObject* linkPart(const rc::Value& v, const char* key, rc::ReadContext& ctx) {
  const rc::Value* x = v.find(key);
  return x ? rc::readObjectRef(*x, ctx) : nullptr;
}

// A missing key leaves the number as it is, which after readLink() is the default of LinkInfo.
void readLinkNumbers(const rc::Value& v, LinkInfo& l) {
  auto number = [&](const char* key, float& out) {
    if (const rc::Value* x = v.find(key)) out = rc::readFloat(*x);
  };
  auto whole = [&](const char* key, int& out) {
    if (const rc::Value* x = v.find(key)) out = rc::readInt(*x);
  };
  number("width", l.width);
  number("widthHalf", l.widthHalf);
  number("widthScaled", l.widthScaled);
  number("widthScaledHalf", l.widthScaledHalf);
  number("leftBorder", l.leftBorder);
  number("rightBorder", l.rightBorder);
  whole("templateId", l.templateId);
  whole("templateIdNext", l.templateIdNext);
  whole("templateIdPrev", l.templateIdPrev);
}

// The body and the two joints, each by its position on the object the file names.
void readLinkComponents(const rc::Value& v, LinkInfo& l, rc::ReadContext& ctx) {
  if (rc::SceneObject* o = linkPart(v, "rb2D", ctx)) {
    // An object that is named but has no Body is an error; without the key the reference stays
    // empty.
    l.rb2D.reset(o->getComponent<rc::Body>());
    if (!l.rb2D) throw rc::LoadError("rb2D: '" + o->name() + "' has no Body");
  }
  for (int k = 0; k < 2; ++k) {
    const char* key = k == 0 ? "hingleJoint_1" : "hingleJoint_2";
    rc::SceneObject* o = linkPart(v, key, ctx);
    if (!o) continue;
    auto joints = o->getComponents<rc::HingeJoint>();
    // k counts from 0, so hingleJoint_2 needs an object with at least two HingeJoints; with a
    // single one the load fails.
    if (static_cast<int>(joints.size()) <= k)
      throw rc::LoadError(std::string(key) + ": '" + o->name() + "' has no HingeJoint number " + std::to_string(k + 1));
    (k == 0 ? l.hingleJoint_1 : l.hingleJoint_2).reset(joints[static_cast<size_t>(k)]);
  }
}

// Starts from a blank LinkInfo, so missing keys do not leave values of the old part behind, and
// checks the keys before it resolves references.
void readLink(void* m, const rc::Value& v, rc::ReadContext& ctx) {
  if (!v.isObject()) rc::throwFieldType("object", v);
  LinkInfo& l = *static_cast<LinkInfo*>(m);
  l = LinkInfo{};
  refuseUnknownLinkKeys(v);
  l.obj.reset(linkPart(v, "obj", ctx));
  readLinkNumbers(v, l);
  readLinkComponents(v, l, ctx);
}

rc::Value writeLink(const void* m, rc::WriteContext& ctx) {
  const LinkInfo& l = *static_cast<const LinkInfo*>(m);
  // A component is written as the object it sits on, and a missing one as an empty value.
  auto ref = [&](const rc::Component* comp) { return comp ? rc::writeObjectRef(&comp->object(), ctx) : rc::Value(); };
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
}

// Copies the numbers as they are, then leads each reference through ctx.map(). With the plain
// assignment alone, the copied chain would go on moving the parts of the original.
void copyLink(void* d, const void* s, const rc::RemapContext& ctx) {
  LinkInfo& dst = *static_cast<LinkInfo*>(d);
  const LinkInfo& src = *static_cast<const LinkInfo*>(s);
  dst = src;
  dst.obj.reset(src.obj ? ctx.map(src.obj.get()) : nullptr);
  // The mapped component is cast back to its own type; a counterpart of another type leaves the
  // reference null.
  dst.rb2D.reset(src.rb2D ? dynamic_cast<rc::Body*>(ctx.map(src.rb2D.get())) : nullptr);
  dst.hingleJoint_1.reset(src.hingleJoint_1 ? dynamic_cast<rc::HingeJoint*>(ctx.map(src.hingleJoint_1.get()))
                                            : nullptr);
  dst.hingleJoint_2.reset(src.hingleJoint_2 ? dynamic_cast<rc::HingeJoint*>(ctx.map(src.hingleJoint_2.get()))
                                            : nullptr);
}

}  // namespace

// A part in a file: its object and numbers. The body and joints are written as the part's object and read
// back by position on it — its Body, its first HingeJoint (joint 1) and its second (joint 2) — since a plain
// "#id" would pick the first joint for both.
template <>
struct rc::FieldTraits<LinkInfo> {
  static rc::FieldCodec make() {
    rc::FieldCodec c;
    c.typeName = "chain part";
    c.read = readLink;
    c.write = writeLink;
    c.copy = copyLink;
    return c;
  }
};

// The numbers beside the mode names must agree with the values of ChainMode. snapOffA and snapOffB
// are registered as messages, so they can be called by name, for example from a ButtonAction.
RC_REGISTRATION(Chain) {
  types.component<Chain>("Chain")
      .field("A", &Chain::A, "the anchor at the chain's start; a missing one is replaced by its placeholder")
      .field("B", &Chain::B, "the anchor at the chain's end; a missing one is replaced by its placeholder")
      .field("_tempA", &Chain::_tempA, "placeholder anchor: a child \"tempA\" with a kinematic body")
      .field("_tempB", &Chain::_tempB, "placeholder anchor: a child \"tempB\" with a kinematic body")
      .field("anchorOffset", &Chain::anchorOffset, "gap between consecutive parts, local units")
      .field("coilASpeed", &Chain::coilASpeed, "> 0 lets parts out, < 0 reels them in")
      .field("coilBSpeed", &Chain::coilBSpeed, "> 0 lets parts out, < 0 reels them in")
      .field("snapToA", &Chain::snapToA, "whether the layout pins the chain to A and to B")
      .field("snapToB", &Chain::snapToB, "whether the layout pins the chain to A and to B")
      .enumField("chainMode", &Chain::chainMode, {{"None", 0}, {"Queue", 1}, {"Random", 2}},
                 "how each new part picks its template: None (templateId), Queue (list order from queueOffset), Random")
      .field("templateId", &Chain::templateId, "template of every part in None mode")
      .field("queueOffset", &Chain::queueOffset, "first template of the cycle in Queue mode")
      .field("offsetA", &Chain::offsetA, "attachment point in A's local frame")
      .field("offsetB", &Chain::offsetB, "attachment point in B's local frame")
      .field("scaleFactorXY", &Chain::scaleFactorXY,
             "editor aid: with autoAspectRatio, sets scaleFactorX and scaleFactorY")
      .field("autoAspectRatio", &Chain::autoAspectRatio, "editor aid: scaleFactorXY sets both scale factors")
      .field("scaleFactorX", &Chain::scaleFactorX, "scale of every part")
      .field("scaleFactorY", &Chain::scaleFactorY, "scale of every part")
      .field("templatesList", &Chain::templatesList, "the part templates")
      .field("templateListClone", &Chain::templateListClone, "the list as of the last rebuild")
      .field("links", &Chain::links, "the parts, from A to B")
      .field("_templatesListWidths", &Chain::_templatesListWidths, "measured width of each template (same indices)")
      .field("rbSettings", &Chain::rbSettings,
             "the body settings applied to every part's body (and the break distance)")
      .field("enableBreakCheck", &Chain::enableBreakCheck,
             "parts pulled apart beyond the break distance are broken off")
      .field("updateBreakTick", &Chain::updateBreakTick, "seconds of game time between break checks")
      .field("lastBreakTickTime", &Chain::lastBreakTickTime, "game time of the last check")
      .field("lastRightBorder", &Chain::lastRightBorder, "laid-out length plus one more part")
      .field("currentId", &Chain::currentId, "template id chosen last by the mode rules")
      .field("oldPosA", &Chain::oldPosA, "last known position of anchor A, for the placeholder (state)")
      .field("oldPosB", &Chain::oldPosB, "last known position of anchor B, for the placeholder (state)")
      .message("snapOffA", &Chain::snapOffA)
      .message("snapOffB", &Chain::snapOffB);
}
