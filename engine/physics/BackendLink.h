// What the physics world keeps on a joint or a wheel: the backend object made for it,
// the definition it was last given, and the body it was made with. Only PhysicsWorld
// writes it, in the fixed step.
#pragma once

#include "engine/physics/PhysicsWorld.h"

namespace halvaro {

class PhysicsBody;

template <class Id, class Def>
struct BackendLink {
  PhysicsWorld* world = nullptr;    // the scene's, from onLoad (null in a scene without physics)
  Id id;                            // null while not made
  Def given;                        // as the backend holds it
  PhysicsBody* madeWith = nullptr;  // a joint's connected body, a wheel's own body

  // The backend while the object is made in it, else null.
  physics::PhysicsWorld* made() const { return world && world->backend().isValid(id) ? &world->backend() : nullptr; }
};

}  // namespace halvaro
