/*
 * Connects a scene wheel to its simulated counterpart. Loading registers the component with the
 * scene's PhysicsWorld system, and the queries then reach the backend wheel by id through
 * link_.made(). Until that yields a world, they report a stopped wheel off the ground, with a pose
 * worked out from the object's own transform.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Scene.h"

namespace halvaro {

void WheelCollider::onLoad() {
  link_.world = scene().system<PhysicsWorld>();
  // In a scene without a PhysicsWorld the wheel stays unregistered, and the queries keep to their
  // fallbacks.
  if (link_.world) link_.world->add(this);
}

float WheelCollider::rpm() const {
  const physics::PhysicsWorld* w = link_.made();
  return w ? w->rpm(link_.id) : 0.0f;
}

bool WheelCollider::isGrounded() const {
  const physics::PhysicsWorld* w = link_.made();
  return w && w->isGrounded(link_.id);
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
  if (const physics::PhysicsWorld* w = link_.made()) {
    const physics::Pose p = w->wheelPose(link_.id);
    position = p.position;
    rotation = p.rotation;
    return;
  }
  // Not simulated yet: hanging at full travel below its centre.
  position = object().transformPoint(center) - object().up() * float(suspensionDistance);
  // Steering without spin: at steerAngle 90 the wheel's +Z points along the object's +X.
  rotation = object().rotation() * glm::angleAxis(glm::radians(steerAngle), Vec3(0, 1, 0));
}

void WheelCollider::describe(ClassInfo<WheelCollider>& c) {
  c.field("mass", &WheelCollider::mass);
  c.field("radius", &WheelCollider::radius);
  c.field("suspensionDistance", &WheelCollider::suspensionDistance);
  c.field("center", &WheelCollider::center);
  c.field("suspensionSpring", &WheelCollider::suspensionSpring);
  c.field("forwardFriction", &WheelCollider::forwardFriction);
  c.field("sidewaysFriction", &WheelCollider::sidewaysFriction);
  c.field("motorTorque", &WheelCollider::motorTorque);
  c.field("brakeTorque", &WheelCollider::brakeTorque);
  c.field("steerAngle", &WheelCollider::steerAngle);
  c.readOnly("isGrounded", &WheelCollider::isGrounded);
}

}  // namespace halvaro
