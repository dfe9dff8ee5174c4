// A small world for physics tests: a floor, boxes and spheres, a six-wheeled truck,
// and Simulate(seconds) at a fixed 60 Hz that keeps every event it saw.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/physics/backend/Backend.h"

namespace halvaro::physics::test {

constexpr float kPi = 3.14159265358979f;

// A 12 t three-axle truck: axle 1 at the front steers, axles 2 and 3 are a tandem.
struct TruckLayout {
  float mass = 12000.0f;                         // kg
  Vec3 halfExtents{1.25f, 0.6f, 4.5f};           // chassis box, metres
  float wheelRadius = 0.55f;                     // metres
  float wheelMass = 80.0f;                       // kg
  std::array<float, 3> axleZ{3.2f, -1.6f, -3.0f};  // body-local z of each axle
  float track = 2.2f;                            // metres between left and right wheels
  float spring = 280000.0f;                      // N/m
  float damper = 20000.0f;                       // N·s/m
};

struct TestVehicle {
  BodyId body;
  std::array<WheelId, 6> wheels;  // axle by axle: left then right
  TruckLayout layout;
};

class PhysicsTestContext {
 public:
  static constexpr float kDt = 0.02f;  // the engine's fixed step

  explicit PhysicsTestContext(const WorldSettings& settings = {}) : world(settings) {}

  PhysicsWorld world;
  std::vector<ContactEvent> events;  // every event since the start, in order

  // A static box whose top face is at the pose's origin (y = 0 by default).
  BodyId CreateFloor(float halfSize = 200.0f, const Pose& pose = {});
  BodyId CreateBox(const Vec3& position, const Vec3& halfExtents, BodyType type = BodyType::Dynamic,
                   float mass = 1.0f, int layer = 0, bool trigger = false);
  BodyId CreateSphere(const Vec3& position, float radius, BodyType type = BodyType::Dynamic, float mass = 1.0f);
  TestVehicle CreateVehicle(const Pose& pose, const TruckLayout& layout = {});

  // Steps for `seconds`, calling eachStep (if given) before every step.
  void Simulate(float seconds, const std::function<void()>& eachStep = {});
  // The events between two bodies (either order) of one type.
  int CountEvents(BodyId a, BodyId b, ContactEventType type) const;
};

}  // namespace halvaro::physics::test
