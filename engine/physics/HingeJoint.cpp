#include "engine/physics/HingeJoint.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Scene.h"

namespace halvaro {

void HingeJoint::onLoad() {
  world_ = scene().system<PhysicsWorld>();
  if (world_) world_->add(this);
}

float HingeJoint::angle() const {
  return world_ && world_->backend().isValid(id_) ? world_->backend().hingeAngle(id_) : 0.0f;
}

float HingeJoint::velocity() const {
  return world_ && world_->backend().isValid(id_) ? world_->backend().hingeVelocity(id_) : 0.0f;
}

bool HingeJoint::isJoined() const { return world_ && world_->backend().isValid(id_); }

void HingeJoint::describe(ClassInfo<HingeJoint>& c) {
  c.field("connectedBody", &HingeJoint::connectedBody).optional();
  c.field("axis", &HingeJoint::axis);
  c.field("anchor", &HingeJoint::anchor);
  c.field("connectedAnchor", &HingeJoint::connectedAnchor);
  c.field("autoConfigureConnectedAnchor", &HingeJoint::autoConfigureConnectedAnchor);
  c.field("useMotor", &HingeJoint::useMotor);
  c.field("motor", &HingeJoint::motor);
}

}  // namespace halvaro
