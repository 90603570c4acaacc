#pragma once
// Chain: a rope of physics parts hung between two anchor objects, A and B, on the chain's root object. Each
// part is a copy of one of `templatesList`, a child of the chain; consecutive parts are joined end to end by
// hinge joints, the first part pinned to A and the last to B (see LinkInfo for a part's frame and joints).
//
// Authoring: the parts are laid out along the straight line from A to B by the set-up operations below
// (init, mainEditorUpdate, rebuildRope, ...) and stored with the level; `ricochet author --layout-chain` runs
// them on a scene file. They may run on a scene that was built but never brought live (the level being
// edited) as well as on a running one.
//
// Run time, every frame in this order: coiling at A, coiling at B (a positive speed lets parts out, a
// negative one reels them in, the end moving 0.01 × speed per frame in the anchor's local units), then every
// `updateBreakTick` seconds of game time the break check switches off the joint with the largest squared gap
// beyond `rbSettings.breakDistance` (at most one per check; the joint to A is never broken). Joints go from
// enabled to off (breaking, cutting, snapping off) and are never switched back on. A destroyed part leaves
// `links` (through its Link). "Running" means the chain's object is live in a running scene: snapOffA/B do
// nothing on a level being edited.
//
// Failure handling: a missing A or B stops coiling at that end; a template without renderers is dropped from
// the list while measuring, with an error naming it; a template id out of range or a scale of 0 stops the
// layout with an error. Nothing here throws.
#include <memory>
#include <string>
#include <vector>

#include "game/objects/ChainController.h"
#include "game/objects/ChainMode.h"
#include "game/objects/LinkInfo.h"
#include "game/objects/RigidBody2DSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace rc {
class Body;
class HingeJoint;
}  // namespace rc

class Chain : public rc::Component {
public:
  Chain();
  ~Chain() override;

  // --- authored ---
  rc::Ref<rc::SceneObject> A, B;            // the anchors; a missing one is replaced by its placeholder
  rc::Ref<rc::SceneObject> _tempA, _tempB;  // placeholders: children "tempA"/"tempB" with kinematic bodies
  float anchorOffset = 0;                   // gap between consecutive parts, local units
  float coilASpeed = 0, coilBSpeed = 0;     // > 0 lets parts out, < 0 reels them in
  bool snapToA = true, snapToB = true;      // whether the layout pins the chain to A and to B
  ChainMode chainMode = ChainMode::None;
  int templateId = 0;         // template of every part in None mode
  int queueOffset = 0;        // first template of the cycle in Queue mode
  rc::Vec2 offsetA, offsetB;  // attachment points in A's and B's local frames
  float scaleFactorXY = 1;    // editor aids for the two factors below
  bool autoAspectRatio = true;
  float scaleFactorX = 1, scaleFactorY = 1;     // scale of every part
  std::vector<rc::Template> templatesList;      // the part templates
  std::vector<rc::Template> templateListClone;  // the list as of the last rebuild
  std::vector<LinkInfo> links;                  // the parts, from A to B
  std::vector<float> _templatesListWidths;      // measured width of each template (same indices)
  RigidBody2DSettings rbSettings;
  bool enableBreakCheck = true;
  float updateBreakTick = 0.5f;  // seconds of game time between break checks
  float lastBreakTickTime = 0;   // game time of the last check
  float lastRightBorder = 0;     // laid-out length plus one more part
  int currentId = 0;             // template id chosen last by the mode rules
  rc::Vec3 oldPosA, oldPosB;     // last known anchor positions, for the placeholders

  // --- properties ---
  bool isSnapToA() const { return snapToA; }
  bool isSnapToB() const { return snapToB; }
  std::vector<rc::Template>& getTemplateList() { return templatesList; }
  void getTemplateList(std::vector<rc::Template> list) { templatesList = std::move(list); }
  int linksCount() const { return static_cast<int>(links.size()); }
  ChainController& chainController() { return *chainController_; }

  // --- run time ---
  // Cuts: if `obj` carries a Link, switches off its first hinge joint (joint 1). Other objects are ignored.
  static void CutMe(rc::SceneObject& obj);
  // While running: switch off joint 1 of the first part (in list order) enabled and connected to A /
  // joint 2 of the first part whose joint 2 exists, is enabled and is connected to B.
  void snapOffA();
  void snapOffB();

  // --- authoring (the level editor's chain tools; also run on a running scene) ---
  void init();            // placeholders, empty template list, None mode, default body settings
  void checkABObjects();  // recreates missing placeholders; a missing anchor becomes its placeholder
  void resetA();          // A := its placeholder
  void resetB();
  void defineABObjects() {}  // nothing to do: the anchors are authored fields
  void mainEditorUpdate();   // the layout: parts from A to B, positions, joints, pins
  void rebuildRope();        // destroys every part, measures the templates, lays out from scratch
  void makeTemplateListClone();
  bool templateListAndCloneIsDifferent() const;
  bool checkForDeleteLinksInHyerarchy() const;       // true when a stored part's object is gone
  std::string nameTemplatesWitoutColliders() const;  // "\n-Name" for each template with no 2D collider
  void updateChainSettingsRB2D();                    // rbSettings → every part's body
  void setSettingsRBDefault();                       // default rbSettings, applied; updateBreakTick := 0.5
  void createTempA();
  void createTempB();
  // The editor's reset action: adopt children "tempA"/"tempB" as placeholders and anchors, destroy every
  // other child.
  void reset() override;

  // --- hooks ---
  void start() override;
  void update() override;

  // --- steps (public for tests and tools) ---
  void coilACheck();
  void coilBCheck();
  bool addPartFromA(int id);
  bool addPartFromB(int id);
  // A new part from template `id` (a child of the chain, not yet in `links`); empty obj on a bad id.
  LinkInfo createBasicPart(int id, bool toEnd);
  void updateBreak();
  void removeLinkHandler(rc::SceneObject& obj);
  void subscribeLinksFromEditOnRemoveLinkHandler();
  void defineOriginalSizeOfTemplates();
  int chooseTemplateId(bool atEnd);  // by mode; stored in currentId
  bool addNewParts();
  void removePartsIfNeeded();
  void updatePositions();
  void updateHindleJoints2D();
  void updateSnappingToAB();
  void updateLastRightBorderAndPartsBorder();

  static constexpr float kCoilStep = 0.01f;  // end movement per frame per unit of speed
  static constexpr float kTakenIn = 0.01f;   // a reeled-in end this close to its anchor point is taken in
  static constexpr int kMaxParts = 2000;     // a layout never makes more (a guard against bad sizes)

private:
  bool running() const;
  bool validTemplate(int id) const;
  float templateWidth(int id) const;
  rc::Body* ensureAnchorBody(rc::SceneObject* anchor);
  rc::Body* bodyOf(rc::SceneObject* anchor) const;
  void placePart(LinkInfo& part, rc::Vec2 center, rc::Vec2 dir);
  void removeJoint2(LinkInfo& part);
  void destroyPart(LinkInfo& part);
  std::string where() const;

  std::unique_ptr<ChainController> chainController_;
  float layoutDistance_ = 0;  // |pB − pA| of the layout in progress
};
