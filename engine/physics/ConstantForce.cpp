/*
 * Enters each force in its scene's physics world on load; where the scene has no such system,
 * world_ stays null.
 */
#include "engine/physics/ConstantForce.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Scene.h"

namespace halvaro {

void ConstantForce::onLoad() {
  world_ = scene().system<PhysicsWorld>();
  if (world_) world_->add(this);
}

void ConstantForce::describe(ClassInfo<ConstantForce>& c) { c.field("force", &ConstantForce::force); }

}  // namespace halvaro
