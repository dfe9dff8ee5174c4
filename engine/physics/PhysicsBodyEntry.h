// The physics world's record of one backend body: a PhysicsBody's, or one static
// collider's (internal to the component layer).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsValues.h"

namespace halvaro {

class Collider;
class Object;
class PhysicsBody;

struct PhysicsBodyEntry {
  PhysicsBody* body = nullptr;        // null: a static collider's own body
  Collider* staticCollider = nullptr;  // that collider
  Object* object = nullptr;           // the body's frame
  physics::BodyId id;                 // null until built
  std::vector<Collider*> colliders;   // every collider that belongs to it
  std::vector<Collider*> shapes;      // shape i of the backend body is shapes[i]
  bool dirty = true;                  // colliders changed: rebuild the shapes
  int order = 0;                      // registration order, for stable sorting

  // What the backend was last given, to send only changes.
  physics::Pose pose;
  uint64_t poseStamp = 0;  // its object's pose stamp when `pose` last matched it (0: never)
  float mass = 0, drag = -1, angularDrag = -1;
  bool useGravity = true, kinematic = false;
  AxisFlags freezePosition, freezeRotation;
  Vec3 force{0.0f};
  Vec3 pendingForce{0.0f};  // summed over its constant forces in this step
};

}  // namespace halvaro
