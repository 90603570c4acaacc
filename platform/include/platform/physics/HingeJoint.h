#pragma once
// HingeJoint: pins the Body on its object to a connected Body, or to a fixed world point when it has none,
// letting it turn freely about the pin (a Box2D revolute joint).
//
// `anchor` is in this object's local units (scaled with the object); `connectedAnchor` is in the connected
// object's local units, or a world point when there is no connected body. With autoConfigureConnectedAnchor
// (default on) the connected anchor is computed when the joint is made so that both anchors meet where the
// own anchor is. Every setter takes effect before the next step (the Box2D joint is rebuilt). Disabling the
// component removes the Box2D joint; enabling it makes a new one. A joint whose connected body was set and has
// since been destroyed holds nothing. Needs a Body on its own object (otherwise it does nothing and logs once).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class b2Joint;

namespace rc {

class Body;
class PhysicsWorld;

class HingeJoint : public Component {
public:
  HingeJoint();
  ~HingeJoint() override;

  // --- authored (fields "connectedBody", "anchor", "connectedAnchor", "autoConfigureConnectedAnchor",
  //     "enableCollision", "useLimits", "lowerAngle", "upperAngle", "useMotor", "motorSpeed",
  //     "maxMotorTorque") ---
  Body* connectedBody() const { return connected_.get(); }
  void setConnectedBody(Body* body);  // null: pinned to the world
  Vec2 anchor() const { return anchor_; }
  void setAnchor(Vec2 local);
  Vec2 connectedAnchor() const { return connectedAnchor_; }
  void setConnectedAnchor(Vec2 anchor);
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void setAutoConfigureConnectedAnchor(bool on);
  bool enableCollision() const { return enableCollision_; }
  void setEnableCollision(bool on);  // whether the two joined bodies still collide with each other
  void setLimits(bool on, float lowerDegrees, float upperDegrees);
  void setMotor(bool on, float speedDegreesPerSecond, float maxTorque);

  // --- state ---
  Body* attachedBody() const;                          // the Body on this object
  bool isActive() const { return joint_ != nullptr; }  // a Box2D joint exists now
  // World positions of the two anchors: on the own body and on the connected body (or the world pin). Equal
  // while the joint holds; apart when it is strained. From the bodies' simulated poses.
  Vec2 anchorWorldPosition() const;
  Vec2 connectedAnchorWorldPosition() const;
  float jointAngle() const;  // degrees, own body relative to the connected one since the joint was made

  // --- hooks ---
  void onEnable() override;
  void onDisable() override;

private:
  friend class PhysicsWorld;
  friend class Body;
  friend void rcRegister_HingeJoint(class TypeRegistry&);  // its registration block, in HingeJoint.cpp

  void changed();  // rebuild before the next step

  Ref<Body> connected_;
  bool hadConnected_ = false;  // a connected body was set (so its loss frees the joint instead of pinning)
  Vec2 anchor_{};
  Vec2 connectedAnchor_{};
  bool autoConfigure_ = true;
  bool enableCollision_ = false;
  bool useLimits_ = false;
  float lowerAngle_ = 0, upperAngle_ = 0;
  bool useMotor_ = false;
  float motorSpeed_ = 0, maxMotorTorque_ = 0;

  PhysicsWorld* world_ = nullptr;
  b2Joint* joint_ = nullptr;    // owned: destroyed when disabled, rebuilt, or when either body goes
  Body* jointBodyA_ = nullptr;  // the bodies the Box2D joint was made with
  Body* jointBodyB_ = nullptr;
  bool dirty_ = false;
  bool warned_ = false;
};

}  // namespace rc
