/*
 * Enters the hinge in the physics world on load and reads its state back from the backend.
 * Readings go through link_.made(), which is null while no backend joint stands behind the hinge.
 * They then fall back to 0 instead of using a dead id.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Scene.h"

namespace halvaro {

void HingeJoint::onLoad() {
  link_.world = scene().system<PhysicsWorld>();
  if (link_.world) link_.world->add(this);
}

float HingeJoint::angle() const {
  const physics::PhysicsWorld* w = link_.made();
  return w ? w->hingeAngle(link_.id) : 0.0f;
}

float HingeJoint::velocity() const {
  const physics::PhysicsWorld* w = link_.made();
  return w ? w->hingeVelocity(link_.id) : 0.0f;
}

// Tells a real 0 from angle() or velocity() apart from the 0 of a hinge not made.
bool HingeJoint::isJoined() const { return link_.made(); }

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
