/*
 * Registers a collider with the scene's physics world, if there is one.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsBodyEntry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace halvaro {

void Collider::onLoad() {
  world_ = scene().system<PhysicsWorld>();
  if (world_) world_->add(this);
}

// Null too while entry_ is unset.
PhysicsBody* Collider::attachedBody() const { return entry_ ? entry_->body : nullptr; }

}  // namespace halvaro
