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

// Shape i of a backend body as the step checks it: its collider, its size, layer and
// trigger flag as the backend was last given them, and when its place in the body was
// last worked out. One cache line each, in one array per body, so that the check of
// every shape reads contiguous memory.
struct alignas(64) ShapeState {
  // Collider classes whose size key the step reads without a virtual call.
  enum class Kind : uint8_t { Other, Box, Sphere, Capsule, Cylinder };

  Collider* collider = nullptr;
  Object* object = nullptr;  // the collider's
  // Its centre and when its pose in the body was last worked out (0: not since built):
  // on its body's own object, that object's pose stamp; below it, the scene's counts of
  // local and scale changes. While they hold, so do that pose and scale.
  Vec3 center{0.0f};
  Vec3 size{0.0f};  // the collider's sizeKey, as given
  uint64_t placedAt = 0, placedScaleAt = 0;
  uint8_t layer = 0;       // as given
  bool isTrigger = false;  // as given
  bool own = false;        // on the body's own object
  bool resend = false;     // its pose, once sent, is sent again each step while it holds
  bool nanScale = false;   // its scale compares unequal to itself: rebuilt each step
  Kind kind = Kind::Other;
};

// What shape i was last given that the step reads only when the shape may have moved.
struct ShapeGiven {
  physics::Pose localPose;  // in the body's frame
  Vec3 scale{0.0f};         // its object's world scale
};

// Aligned to a cache line: what the step reads of every entry comes first.
struct alignas(64) PhysicsBodyEntry {
  PhysicsBody* body = nullptr;        // null: a static collider's own body
  Object* object = nullptr;           // the body's frame
  physics::BodyId id;                 // null until built
  uint64_t poseStamp = 0;  // its object's pose stamp when `pose` last matched it (0: never)
  std::vector<ShapeState> shapes;     // shape i of the backend body is shapes[i]
  std::vector<ShapeGiven> given;      // and given[i]
  bool dirty = true;                  // colliders changed: rebuild the shapes
  bool useGravity = true, kinematic = false;
  int order = 0;                      // registration order, for stable sorting
  Vec3 pendingForce{0.0f};  // summed over its constant forces in this step

  Collider* staticCollider = nullptr;  // that collider
  std::vector<Collider*> colliders;   // every collider that belongs to it

  // What the backend was last given, to send only changes.
  physics::Pose pose;
  float mass = 0, drag = -1, angularDrag = -1;
  AxisFlags freezePosition, freezeRotation;
  Vec3 force{0.0f};
};

}  // namespace halvaro
