// What a body is made of when it is created. Everything but the shapes' geometry can
// be changed later through PhysicsWorld.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/physics/backend/ShapeDef.h"

namespace halvaro::physics {

enum class BodyType {
  Static,     // never moves by itself; may be teleported with setPose
  Dynamic,    // moved by gravity, forces, contacts and joints
  Kinematic,  // moved only by setPose; pushes dynamic bodies, is never pushed
};

// Per world axis: true freezes that axis (position or rotation).
struct AxisFlags {
  bool x = false, y = false, z = false;
  bool any() const { return x || y || z; }
  friend bool operator==(const AxisFlags&, const AxisFlags&) = default;
};

struct BodyDef {
  BodyType type = BodyType::Dynamic;
  Pose pose;                  // world pose of the body's own frame
  float mass = 1.0f;          // kg (dynamic; kept for a kinematic body that turns dynamic)
  float drag = 0.0f;          // 1/s: with no other force speed falls as e^(-drag * t)
  float angularDrag = 0.05f;  // 1/s: likewise for turning
  bool useGravity = true;
  // Body-local centre of mass; empty: the volume-weighted centre of the solid shapes.
  std::optional<Vec3> centerOfMass;
  AxisFlags freezePosition, freezeRotation;  // world axes
  float friction = 0.6f;     // per body; a contact uses the product of both bodies'
  float restitution = 0.0f;  // per body; a contact uses the product of both bodies'
  Vec3 velocity{0.0f};         // m/s, initial
  Vec3 angularVelocity{0.0f};  // rad/s, initial
  std::vector<ShapeDef> shapes;
  uint64_t userId = 0;  // opaque to the world; handed back in hits and events
};

// "" when the body can be created, else what is wrong, naming the field
// ("shapes[1].radius must be > 0").
std::string validate(const BodyDef& body);

}  // namespace halvaro::physics
