// Chain: the set-up operations of the level editor's chain tools (measuring, layout, joints, pins). The run
// time half is in Chain.cpp.
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/objects/Chain.h"
#include "game/objects/Link.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

namespace {

rc::Vec2 worldPoint(const rc::SceneObject& o, rc::Vec2 local) {
  return o.placement().transformPoint({local.x, local.y, 0}).xy();
}

// A point of `o`'s frame in the frame of `root` (root's own rotation and scale included, not its position),
// so that a template measures the same wherever it was authored.
rc::Vec3 inRootFrame(const rc::SceneObject& root, const rc::SceneObject& o, rc::Vec3 p) {
  // Climbs from o to root, applying scale, then rotation, then position at each level. The break
  // comes before root's own position is added. If root is not an ancestor of o, the climb runs on
  // to the topmost parent.
  for (const rc::SceneObject* at = &o; at; at = at->parent()) {
    const rc::Placement& pl = at->placement();
    p = pl.localRotation().rotate(rc::Vec3::scale(p, pl.localScale()));
    if (at == &root) break;
    p += pl.localPosition();
  }
  return p;
}

}  // namespace

void Chain::init() {
  if (!_tempA) createTempA();
  if (!_tempB) createTempB();
  templatesList.clear();
  chainMode = ChainMode::None;
  rbSettings = RigidBody2DSettings{};
}

void Chain::createTempA() {
  rc::SceneObject& t = engine().createObject("tempA", &object());
  // Kinematic, so that gravity and the pull of the joints do not move the chain's end.
  t.addComponent<rc::Body>().setType(rc::BodyType::Kinematic);
  _tempA = &t;
}

void Chain::createTempB() {
  rc::SceneObject& t = engine().createObject("tempB", &object());
  t.addComponent<rc::Body>().setType(rc::BodyType::Kinematic);
  _tempB = &t;
}

void Chain::checkABObjects() {
  if (!_tempA) createTempA();
  if (!_tempB) createTempB();
  if (!A) {
    A = _tempA.get();
    _tempA->placement().setPosition(oldPosA);
  } else {
    oldPosA = A->placement().position();
  }
  if (!B) {
    B = _tempB.get();
    _tempB->placement().setPosition(oldPosB);
  } else {
    oldPosB = B->placement().position();
  }
}

void Chain::resetA() {
  if (!_tempA) createTempA();
  A = _tempA.get();
}

void Chain::resetB() {
  if (!_tempB) createTempB();
  B = _tempB.get();
}

void Chain::reset() {
  std::vector<rc::SceneObject*> others;
  for (auto& ch : object().children()) {
    if (ch->pendingDestroy()) continue;
    if (ch->name() == "tempA") _tempA = ch.get();
    else if (ch->name() == "tempB") _tempB = ch.get();
    else others.push_back(ch.get());
  }
  for (rc::SceneObject* o : others) engine().destroy(*o);
  links.clear();
  resetA();
  resetB();
}

void Chain::makeTemplateListClone() { templateListClone = templatesList; }

bool Chain::templateListAndCloneIsDifferent() const { return templatesList != templateListClone; }

bool Chain::checkForDeleteLinksInHyerarchy() const {
  // A part awaiting destruction counts as gone, so the layout is not built around an object about
  // to vanish.
  return std::any_of(links.begin(), links.end(), [](const LinkInfo& l) { return !l.obj || l.obj->pendingDestroy(); });
}

// Gives one "\n-name" entry per template without a collider in its hierarchy; an empty result
// means there is nothing to report. Empty template slots are skipped.
std::string Chain::nameTemplatesWitoutColliders() const {
  std::string out;
  for (const auto& t : templatesList)
    if (t.get() && t.get()->getComponentsInChildren<rc::Collider>(true).empty()) out += "\n-" + t.get()->name();
  return out;
}

void Chain::updateChainSettingsRB2D() {
  for (auto& l : links) {
    rc::Body* body = l.rb2D.get();
    if (!body) continue;
    body->setMass(rbSettings.mass);
    body->setLinearDrag(rbSettings.linearDrag);
    body->setAngularDrag(rbSettings.angularDrag);
    body->setGravityScale(rbSettings.grav);
  }
}

// Also pushes the defaults to the bodies of parts already laid out; changing rbSettings alone
// would not reach them.
void Chain::setSettingsRBDefault() {
  rbSettings = RigidBody2DSettings{};
  updateChainSettingsRB2D();
  updateBreakTick = 0.5f;
}

// Measures each template along its root's x axis and keeps _templatesListWidths index for index
// with templatesList. Because the box starts at the origin, a 2 wide sprite centred at x = 3 gives
// 0 to 4, a width of 4, not 2.
void Chain::defineOriginalSizeOfTemplates() {
  _templatesListWidths.clear();
  rc::Renderer* renderer = nullptr;
  if (auto* g = engine().service<rc::Graphics>()) renderer = &g->renderer();
  for (size_t i = 0; i < templatesList.size();) {
    rc::SceneObject* t = templatesList[i].get();
    // The box starts empty at the template's origin and grows to enclose every renderer below it.
    rc::Vec2 lo{0, 0}, hi{0, 0};
    if (t) {
      for (rc::SpriteRenderer* r : t->getComponentsInChildren<rc::SpriteRenderer>(true)) {
        rc::Vec2 size = r->size;
        // A renderer with no size of its own falls back to the sprite's native size; without a
        // graphics service it stays zero and is skipped below.
        if (size.x == 0 && size.y == 0 && renderer)
          size = renderer->spriteSize(r->sprite.name()) / rc::SpriteRenderer::kSvgUnitsPerWorldUnit;
        if (size.x == 0 || size.y == 0) continue;
        // Four corners are needed because a rotated sprite can reach its extremes at any of them.
        for (rc::Vec2 c : {rc::Vec2{-1, -1}, rc::Vec2{1, -1}, rc::Vec2{1, 1}, rc::Vec2{-1, 1}}) {
          rc::Vec3 p = inRootFrame(*t, r->object(), {c.x * size.x / 2, c.y * size.y / 2, 0});
          lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
          hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
      }
    }
    float width = hi.x - lo.x;
    if (!(width > 0)) {
      // Laying out parts without a width would stack them on one spot; leave the template out instead.
      rc::Log::error(where() + ": template " + std::to_string(i) + " ('" + (t ? t->name() : std::string("none")) +
                     "') has no sprite to measure its width by; left out of the template list");
      // i stays put after the erase, since the next template has moved into this slot.
      templatesList.erase(templatesList.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    _templatesListWidths.push_back(width);
    ++i;
  }
}

// Discards the laid-out parts and builds anew. Links must be empty before mainEditorUpdate runs,
// otherwise its check for deleted parts would call back here without end.
void Chain::rebuildRope() {
  for (auto& l : links) destroyPart(l);
  // Parts left over from an earlier layout that the list lost track of go too.
  std::vector<rc::SceneObject*> stray;
  for (auto& ch : object().children())
    if (!ch->pendingDestroy() && ch->getComponent<Link>()) stray.push_back(ch.get());
  for (rc::SceneObject* o : stray) engine().destroy(*o);
  links.clear();
  templateListClone.clear();
  std::erase_if(templatesList, [](const rc::Template& t) { return !t.get(); });
  lastRightBorder = 0;
  defineOriginalSizeOfTemplates();
  // Taken after measuring, which may drop templates, so that the clone matches the list actually
  // used.
  makeTemplateListClone();
  mainEditorUpdate();
}

// Fits the chain to the current span from A to B, reusing existing parts. The order matters:
// scaled widths feed the borders, the borders decide how many parts stay, and joints are set up
// once the parts are placed.
void Chain::mainEditorUpdate() {
  if (templatesList.empty()) return;
  if (checkForDeleteLinksInHyerarchy()) {
    rebuildRope();  // ends with this layout
    return;
  }
  if (!A || !B) checkABObjects();
  if (_templatesListWidths.size() != templatesList.size()) defineOriginalSizeOfTemplates();
  if (templatesList.empty()) return;
  if (!(scaleFactorX > 0) || !std::isfinite(scaleFactorX) || !std::isfinite(scaleFactorY) ||
      !std::isfinite(anchorOffset)) {
    rc::Log::error(where() + ": scaleFactorX must be a positive number and anchorOffset finite; no layout");
    return;
  }
  rc::Vec2 pA = worldPoint(*A, offsetA);
  rc::Vec2 pB = worldPoint(*B, offsetB);
  layoutDistance_ = rc::Vec2::distance(pA, pB);
  for (auto& l : links) l.updateScaleAndScaleProps(scaleFactorX, scaleFactorY);
  updateLastRightBorderAndPartsBorder();
  // lastRightBorder already includes the part that would come next, so filling stops before B is
  // overrun. With widths of 1, scale 1, no anchorOffset and a distance of 3.5, it goes 0, 2, 3, 4
  // and three parts are laid.
  while (lastRightBorder < layoutDistance_) {
    // The cap also ends the loop when a negative anchorOffset cancels a part's width and the
    // border stops growing.
    if (static_cast<int>(links.size()) >= kMaxParts) {
      rc::Log::error(where() + ": more than " + std::to_string(kMaxParts) + " parts between A and B; stopped there");
      break;
    }
    // Without a new part the border would not move, so going on would loop forever.
    if (!addNewParts()) break;
  }
  removePartsIfNeeded();
  if (links.empty()) return;
  updatePositions();
  updateHindleJoints2D();
  updateSnappingToAB();
}

bool Chain::addNewParts() {
  LinkInfo part = createBasicPart(chooseTemplateId(true), true);
  if (!part.obj) return false;
  links.push_back(part);
  updateLastRightBorderAndPartsBorder();
  return true;
}

// Trims from B's end after the span shrinks, but never below two parts. With right borders 1, 2, 3
// and a distance of 1.5, the third goes and the second stays, though it reaches past B.
void Chain::removePartsIfNeeded() {
  while (links.size() > 2 && links.back().rightBorder > layoutDistance_) {
    destroyPart(links.back());
    links.pop_back();
  }
  updateLastRightBorderAndPartsBorder();
}

void Chain::updatePositions() {
  rc::Vec2 pA = worldPoint(*A, offsetA);
  rc::Vec2 pB = worldPoint(*B, offsetB);
  rc::Vec2 dir = (pB - pA).normalized();
  // With A and B on one spot there is no direction; parts kept from an earlier layout are then
  // laid along world x.
  if (dir.lengthSquared() == 0) dir = {1, 0};
  rc::Vec2 at = pA + dir * links.front().widthScaledHalf;
  for (size_t i = 0; i < links.size(); ++i) {
    // Centres lie two half widths plus the scaled offset apart: parts 1 wide with anchorOffset
    // -0.2 at scale 1 sit at 0.5, 1.3 and 2.1 from A.
    if (i > 0) at = at + dir * (links[i - 1].widthScaledHalf + links[i].widthScaledHalf + anchorOffset * scaleFactorX);
    if (links[i].obj) placePart(links[i], at, dir);
  }
}

// Hinges each part to the one before it. The end joint is removed everywhere and added afresh,
// because another part may be last now. Needs at least one link; the first part's hingleJoint_1 is
// left to updateSnappingToAB.
void Chain::updateHindleJoints2D() {
  for (auto& l : links) removeJoint2(l);
  for (size_t i = 1; i < links.size(); ++i) {
    rc::HingeJoint* j = links[i].hingleJoint_1.get();
    if (!j) continue;
    j->setConnectedBody(links[i - 1].rb2D.get());
    j->setAutoConfigureConnectedAnchor(false);
    // Anchors are in each part's own unscaled frame and meet at one pivot: with half widths 0.5
    // and anchorOffset -0.2, they are 0.4 and -0.4 on centres 0.8 apart.
    j->setConnectedAnchor({links[i - 1].widthHalf + anchorOffset / 2, 0});
    j->setAnchor({-(links[i].widthHalf + anchorOffset / 2), 0});
  }
  LinkInfo& last = links.back();
  if (last.obj) {
    rc::HingeJoint& j2 = last.obj->addComponent<rc::HingeJoint>();
    j2.setAutoConfigureConnectedAnchor(false);
    last.hingleJoint_2 = &j2;
  }
}

// Pins the chain's outer edges to A and B, or disables the end joint so that end hangs free. Must
// follow updateHindleJoints2D, which creates the last part's hingleJoint_2.
void Chain::updateSnappingToAB() {
  if (rc::HingeJoint* j = links.front().hingleJoint_1.get()) {
    if (snapToA) {
      j->setEnabled(true);
      j->setConnectedBody(ensureAnchorBody(A.get()));
      j->setAutoConfigureConnectedAnchor(false);
      // offsetA is in A's own frame, the same point worldPoint turns into the start of the layout.
      j->setConnectedAnchor(offsetA);
      j->setAnchor({-links.front().widthHalf, 0});
    } else {
      j->setEnabled(false);
    }
  }
  if (rc::HingeJoint* j = links.back().hingleJoint_2.get()) {
    if (snapToB) {
      j->setEnabled(true);
      j->setConnectedBody(ensureAnchorBody(B.get()));
      j->setAutoConfigureConnectedAnchor(false);
      j->setConnectedAnchor(offsetB);
      j->setAnchor({links.back().widthHalf, 0});
    } else {
      j->setEnabled(false);
    }
  }
}

void Chain::updateLastRightBorderAndPartsBorder() {
  if (links.empty()) {
    lastRightBorder = 0;
    return;
  }
  links[0].leftBorder = 0;
  links[0].rightBorder = links[0].widthScaled;
  float total = links[0].widthScaled;
  for (size_t i = 1; i < links.size(); ++i) {
    links[i].leftBorder = total;
    links[i].rightBorder = total + links[i].widthScaled + anchorOffset * scaleFactorX;
    total = links[i].rightBorder;
  }
  lastRightBorder = total + (templateWidth(links.back().templateIdNext) + anchorOffset) * scaleFactorX;
}
