// Joints between a body and a connected body (or the world). A joint's own body is
// `body`; its axes are that body's local axes. Anchors are in the owning body's frame;
// a connected anchor is in the connected body's frame, or in world space when the
// joint connects to the world. A joint breaks (is destroyed) when either body goes.
#pragma once

#include <array>
#include <string>

#include "engine/physics/backend/PhysicsTypes.h"

namespace halvaro::physics {

enum class JointMotion { Locked, Limited, Free };

// A linear limit: every Limited linear axis may move by up to `limit` metres either way
// from the connected anchor, so Y alone Limited is a rope of that length.
struct LinearLimit {
  float limit = 0.0f;            // metres
  float bounciness = 0.0f;       // 0..1: share of the speed kept when the limit is hit
  float contactDistance = 0.0f;  // metres; kept for authored data, the limit acts at the limit
  friend bool operator==(const LinearLimit&, const LinearLimit&) = default;
};

// An angular limit about one joint axis, in degrees from the pose at creation.
struct AngularLimit {
  float low = 0.0f;    // degrees, <= high
  float high = 0.0f;   // degrees
  float bounciness = 0.0f;
  float contactDistance = 0.0f;  // degrees; kept for authored data
  friend bool operator==(const AngularLimit&, const AngularLimit&) = default;
};

// Six freedoms, each Locked, Limited or Free. Freedoms index 0..2 = X, Y, Z.
struct ConfigurableJointDef {
  BodyId body;           // the joint's own body
  BodyId connectedBody;  // null: the world
  Vec3 anchor{0.0f};           // in body's frame
  Vec3 connectedAnchor{0.0f};  // in connectedBody's frame (world space without one)
  // On: at creation the connected anchor becomes the point where `anchor` is then.
  bool autoConfigureConnectedAnchor = true;
  std::array<JointMotion, 3> linearMotion{JointMotion::Free, JointMotion::Free, JointMotion::Free};
  std::array<JointMotion, 3> angularMotion{JointMotion::Free, JointMotion::Free, JointMotion::Free};
  LinearLimit linearLimit;
  std::array<AngularLimit, 3> angularLimits;
  friend bool operator==(const ConfigurableJointDef&, const ConfigurableJointDef&) = default;
};

// Turns the joint's body about `axis` (right-hand rule) relative to the connected body.
struct HingeMotor {
  float targetVelocity = 0.0f;  // degrees per second; positive turns the body about +axis
  float force = 0.0f;           // N·m, the largest torque the motor gives
  bool freeSpin = false;        // on: the motor only speeds up, never brakes
  friend bool operator==(const HingeMotor&, const HingeMotor&) = default;
};

struct HingeJointDef {
  BodyId body;
  BodyId connectedBody;  // null: the world
  Vec3 axis{1.0f, 0.0f, 0.0f};  // in body's frame, any length > 0
  Vec3 anchor{0.0f};
  Vec3 connectedAnchor{0.0f};
  bool autoConfigureConnectedAnchor = true;
  HingeMotor motor;
  bool useMotor = false;
  friend bool operator==(const HingeJointDef&, const HingeJointDef&) = default;
};

// "" when the joint can be created or updated, else what is wrong, naming the field.
std::string validate(const ConfigurableJointDef& joint);
std::string validate(const HingeJointDef& joint);

}  // namespace halvaro::physics
