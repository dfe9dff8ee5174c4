// Value types shared by the physics world's calls: poses, handles, layers, ray hits
// and contact events. Units: metres, kilograms, seconds, newtons; angles in degrees
// unless a name says radians; angular velocities in radians per second.
#pragma once

#include <array>
#include <cmath>
#include <compare>
#include <string>
#include <cstdint>

#ifndef GLM_FORCE_XYZW_ONLY
#define GLM_FORCE_XYZW_ONLY
#endif
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace halvaro::physics {

using Vec3 = glm::vec3;
using Quat = glm::quat;

inline bool isFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A position and rotation in world space (or in a parent's frame where a field says so).
struct Pose {
  Vec3 position{0.0f, 0.0f, 0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  friend bool operator==(const Pose&, const Pose&) = default;
};

// A reference to something the world may already have destroyed: a slot and the
// generation that slot had when the thing was made. PhysicsWorld::isValid tells.
template <class Tag>
struct Handle {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  bool isNull() const { return index == UINT32_MAX; }
  friend auto operator<=>(const Handle&, const Handle&) = default;
};
using BodyId = Handle<struct BodyTag>;
using JointId = Handle<struct JointTag>;
using WheelId = Handle<struct WheelTag>;

// Physics layers are 0..31; a layer mask has bit n set for layer n.
inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr uint32_t layerBit(int layer) { return 1u << static_cast<uint32_t>(layer); }

// Which layer pairs collide. Row a, bit b set: shapes on layers a and b collide.
// Kept symmetric by set(). Ray casts ignore it: they take their own mask.
class LayerMatrix {
 public:
  LayerMatrix() { rows_.fill(kAllLayers); }
  void set(int a, int b, bool collide) {
    rows_[a] = collide ? (rows_[a] | layerBit(b)) : (rows_[a] & ~layerBit(b));
    rows_[b] = collide ? (rows_[b] | layerBit(a)) : (rows_[b] & ~layerBit(a));
  }
  bool collides(int a, int b) const { return (rows_[a] & layerBit(b)) != 0; }
  uint32_t row(int layer) const { return rows_[layer]; }

 private:
  std::array<uint32_t, kLayerCount> rows_;
};

// The world's settings; the defaults are what a new world uses.
struct WorldSettings {
  Vec3 gravity{0.0f, -9.81f, 0.0f};  // m/s²
  LayerMatrix layers;                // every pair collides by default
  // Constraint solver passes per step. A body standing on several feet (a crane on its
  // four outriggers: 16 contact points under 12 t) needs ~30 to come to rest; with 10
  // it rocked by millimetres and crept a few millimetres a second.
  int solverIterations = 30;
  float sleepLinearSpeed = 0.1f;     // m/s: a body slower than this for 2 s sleeps
  float sleepAngularSpeed = 0.1f;    // rad/s: likewise for turning
};
// "" when the settings can make a world, else what is wrong ("solverIterations must be 1..1000").
std::string validate(const WorldSettings& settings);

// The nearest hit of a ray cast.
struct RaycastHit {
  Vec3 point{0.0f};        // world space
  Vec3 normal{0.0f};       // unit surface normal at the point, facing the ray
  float distance = 0.0f;   // metres from the ray's origin
  BodyId body;             // the body that owns the shape that was hit
  int shapeIndex = 0;      // index into that body's BodyDef::shapes
  uint64_t shapeUserId = 0;
  uint64_t bodyUserId = 0;
};

enum class ContactEventType {
  Begin,         // two solid shapes started touching this step
  End,           // two solid shapes that touched stopped touching
  TriggerEnter,  // a shape entered a trigger shape (either side may be the trigger)
};

// One event of the last step, for a pair of shapes. Each pair gives at most one event
// per step. The user ids are copied in, so they stay readable if a body is destroyed
// by an earlier event's handler.
struct ContactEvent {
  ContactEventType type = ContactEventType::Begin;
  BodyId bodyA, bodyB;
  int shapeA = 0, shapeB = 0;
  uint64_t bodyUserIdA = 0, bodyUserIdB = 0;
  uint64_t shapeUserIdA = 0, shapeUserIdB = 0;
  Vec3 point{0.0f};   // a world contact point (Begin only)
  Vec3 normal{0.0f};  // unit normal at it, pointing from B towards A (Begin only)
};

}  // namespace halvaro::physics
