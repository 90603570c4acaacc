#pragma once
// The benchmark scenes built straight on Box2D, as the baseline our physics layer is compared with.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include <unordered_map>

namespace rc::bench {

// Geometry shared by both builds of a scene.
struct RagdollPart {
  float cx, cy;  // centre, relative to the ragdoll's origin
  float hx, hy;  // half extents of a box; hy = 0 means a circle of radius hx
  int parent;    // index of the part it hangs from, -1 for the torso
  float ax, ay;  // joint anchor relative to the ragdoll's origin
};
constexpr int kRagdollParts = 11;
extern const RagdollPart kRagdoll[kRagdollParts];
constexpr int kRagdollColumns = 10, kRagdollRows = 10;  // 100 ragdolls
constexpr float kRagdollSpacingX = 1.2f, kRagdollSpacingY = 2.2f;
constexpr int kCircleColumns = 40, kCircleRows = 50;  // 2,000 circles
constexpr float kCircleRadius = 0.25f, kCircleSpacing = 0.8f;

// How a level's world decides which pairs of fixtures meet: each fixture's layer and whether it meets only
// static bodies, and the layer matrix. A copy given these filters its pairs by the same rules, in the plain
// contact filter a game written straight on Box2D would have.
struct PairRules {
  uint32_t collisionMask[32] = {};  // bit b of entry a: layer a meets layer b
  // For a fixture of the source world: false when it has no such rules (it meets everything).
  std::function<bool(const b2Fixture&, int& layer, bool& groundOnly)> of;
};

class BareScene {
public:
  BareScene();
  ~BareScene();
  void buildRagdolls();
  void buildCircles();
  // The same bodies (type, pose, velocities, damping, flags, masses), fixtures (shapes, friction, bounce,
  // density, sensors, filters) and revolute joints as `source`, with its gravity: a level's world rebuilt on
  // bare Box2D, with no contact listener, and with a contact filter only when `rules` are given. Returns the
  // joints it could not copy (other kinds).
  int copyFrom(const b2World& source, const PairRules* rules = nullptr);
  // A level's lifts, spinners and moving obstacles are placed (and pulsing ones rescaled) by code: takeMoves
  // (untimed, after each frame of the source) notes where the source's static and kinematic bodies are now and
  // the shapes they have, for those that moved or changed since what was last noted; applyMoves puts the
  // copies there and gives them the new shapes (Box2D scales no shape: a new fixture replaces the old), every
  // one noted in order, what a game on bare Box2D does to move and pulse them: as many moves and new shapes as
  // the source made. The hinge joints the source removed since are removed from the copy, and those it made are
  // made there, the same way.
  void takeMoves(const b2World& source);
  void applyMoves();
  void step(float dt);
  int bodyCount() const;
  int jointCount() const;
  // Bodies of `world` (this scene's, or another's) that are awake and not static.
  static int awakeBodies(const b2World& world);
  int awakeBodies() const { return awakeBodies(*world_); }
  const b2World& world() const { return *world_; }
  void setIterations(int velocity, int position) {
    velocityIterations_ = velocity;
    positionIterations_ = position;
  }

private:
  class Filter;
  std::unique_ptr<Filter> filter_;
  struct Move {
    b2Body* copy;
    float x, y, angle;
    bool place;  // put there (it moved); else only woken (it was given a new shape where it stands)
  };
  struct Reshape;  // a body's new fixtures, their shapes owned
  std::vector<std::unique_ptr<Reshape>> reshapes_;
  size_t reshapeCount_ = 0;  // entries of reshapes_ in use this frame (their storage is kept)
  std::vector<std::pair<const b2Body*, b2Body*>> followers_;  // source → copy, static and kinematic ones
  std::vector<Move> moves_;
  // The copied hinge joints, by their source's two bodies and where it holds them (see takeJoints).
  struct JointKey {
    const b2Body* a;
    const b2Body* b;
    b2Vec2 atA, atB;
    bool operator==(const JointKey& o) const {
      return a == o.a && b == o.b && atA.x == o.atA.x && atA.y == o.atA.y && atB.x == o.atB.x && atB.y == o.atB.y;
    }
  };
  struct CopiedJoint {
    JointKey key;
    b2Joint* copy;
  };
  struct NewJoint {
    JointKey key;
    b2RevoluteJointDef def;
  };
  static JointKey jointKeyOf(const b2Joint& j);  // j: a revolute joint
  b2RevoluteJointDef revoluteCopyOf(const b2RevoluteJoint& r) const;
  void takeJoints(const b2World& source);
  std::unordered_map<const b2Body*, b2Body*> copies_;  // source → copy, every body
  std::vector<CopiedJoint> joints_;
  std::vector<b2Joint*> jointsGone_;
  std::vector<NewJoint> jointsNew_;
  std::unique_ptr<b2World> world_;
  int velocityIterations_ = 8, positionIterations_ = 3;
};

}  // namespace rc::bench
