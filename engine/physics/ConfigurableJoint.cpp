/*
 * Hands a joint to the scene's physics world and declares its fields by name. onLoad stores the
 * world in link_, which also holds the id of the backend joint, and isJoined asks through it
 * whether that joint exists now.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Scene.h"

namespace halvaro {

void ConfigurableJoint::onLoad() {
  link_.world = scene().system<PhysicsWorld>();
  // Without a physics system link_.world stays null, so made() returns null and isJoined() is
  // false.
  if (link_.world) link_.world->add(this);
}

bool ConfigurableJoint::isJoined() const { return link_.made(); }

void ConfigurableJoint::describe(ClassInfo<ConfigurableJoint>& c) {
  // Optional, since a joint without a connected body holds to the world.
  c.field("connectedBody", &ConfigurableJoint::connectedBody).optional();
  c.field("anchor", &ConfigurableJoint::anchor);
  c.field("connectedAnchor", &ConfigurableJoint::connectedAnchor);
  c.field("autoConfigureConnectedAnchor", &ConfigurableJoint::autoConfigureConnectedAnchor);
  c.field("xMotion", &ConfigurableJoint::xMotion, jointMotionNames());
  c.field("yMotion", &ConfigurableJoint::yMotion, jointMotionNames());
  c.field("zMotion", &ConfigurableJoint::zMotion, jointMotionNames());
  c.field("angularXMotion", &ConfigurableJoint::angularXMotion, jointMotionNames());
  c.field("angularYMotion", &ConfigurableJoint::angularYMotion, jointMotionNames());
  c.field("angularZMotion", &ConfigurableJoint::angularZMotion, jointMotionNames());
  c.field("linearLimit", &ConfigurableJoint::linearLimit);
  // Angular x has separate low and high limits, while y and z each have one for both directions.
  c.field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit);
  c.field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit);
  c.field("angularYLimit", &ConfigurableJoint::angularYLimit);
  c.field("angularZLimit", &ConfigurableJoint::angularZLimit);
}

}  // namespace halvaro
