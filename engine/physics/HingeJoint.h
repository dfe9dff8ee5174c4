// Joins the body on its object to another body (or to the world) so that it only turns
// about `axis`, with an optional motor. Motor sign: a positive target velocity turns
// this body about +axis (right-hand rule) relative to the connected body. Anchors and
// the motor are read at every fixed step. When the connected body is destroyed the joint
// breaks: it lets go, and stays so.
#pragma once

#include "engine/physics/BackendLink.h"
#include "engine/physics/PhysicsValues.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace halvaro {

class PhysicsBody;
class PhysicsWorld;
template <class T>
class ClassInfo;

class HingeJoint : public Component {
 public:
  Ref<PhysicsBody> connectedBody;  // none: the world
  Vec3 axis{1.0f, 0.0f, 0.0f};     // in the object's frame
  Vec3 anchor{0.0f};               // in the object's frame, metres
  Vec3 connectedAnchor{0.0f};      // in the connected body's frame (world without one)
  bool autoConfigureConnectedAnchor = true;
  bool useMotor = false;
  JointMotor motor;  // degrees per second, N·m

  float angle() const;     // degrees from the pose it was made in
  float velocity() const;  // degrees per second about +axis, relative
  // Its connected body was destroyed: the joint is gone until another is set.
  bool isBroken() const { return connectedBody.dangling(); }
  // It holds in the world now (both bodies exist and run).
  bool isJoined() const;

  void onLoad() override;
  static void describe(ClassInfo<HingeJoint>& c);

 private:
  friend class PhysicsWorld;
  BackendLink<physics::JointId, physics::HingeJointDef> link_;
};

}  // namespace halvaro
