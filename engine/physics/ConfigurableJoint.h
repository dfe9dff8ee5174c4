// Joins the body on its object to another body (or to the world), freedom by freedom
// along the object's own axes: each of linear x, y, z and angular x, y, z is Locked,
// Limited or Free. Every Limited linear axis may move `linearLimit.limit` metres either
// way from the connected anchor, so yMotion Limited alone hangs a body like a rope of
// that length. Angular limits are degrees from the pose the joint was made in.
//
// Limits and anchors are read at every fixed step (a hoist pays out cable that way).
// When the connected body is destroyed the joint breaks: it lets go, and stays so.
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

class ConfigurableJoint : public Component {
 public:
  Ref<PhysicsBody> connectedBody;  // none: the world
  Vec3 anchor{0.0f};               // in the object's frame, metres
  Vec3 connectedAnchor{0.0f};      // in the connected body's frame (world without one)
  // On: when the joint is made, the connected anchor becomes where `anchor` is then.
  bool autoConfigureConnectedAnchor = true;
  JointMotion xMotion = JointMotion::Free, yMotion = JointMotion::Free, zMotion = JointMotion::Free;
  JointMotion angularXMotion = JointMotion::Free, angularYMotion = JointMotion::Free,
              angularZMotion = JointMotion::Free;
  JointLimit linearLimit;                          // metres
  JointLimit lowAngularXLimit, highAngularXLimit;  // degrees
  JointLimit angularYLimit, angularZLimit;         // degrees, either way

  // Its connected body was destroyed: the joint is gone until another is set.
  bool isBroken() const { return connectedBody.dangling(); }
  // It holds in the world now (both bodies exist and run).
  bool isJoined() const;

  void onLoad() override;
  static void describe(ClassInfo<ConfigurableJoint>& c);

 private:
  friend class PhysicsWorld;
  BackendLink<physics::JointId, physics::ConfigurableJointDef> link_;
};

}  // namespace halvaro
