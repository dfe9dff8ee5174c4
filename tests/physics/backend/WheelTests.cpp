#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "tests/physics/backend/PhysicsTestContext.h"

namespace halvaro::physics::test {
namespace {

float forwardSpeed(const PhysicsWorld& w, const TestVehicle& v) {
  return glm::dot(w.velocity(v.body), w.pose(v.body).rotation * Vec3(0, 0, 1));
}

void setAll(PhysicsWorld& w, const TestVehicle& v, float drive, float brake) {
  for (WheelId id : v.wheels) {
    w.setDriveTorque(id, drive);
    w.setBrakeTorque(id, brake);
  }
}

TEST(PhysicsWheels, DriveTorqueOnEveryWheelAcceleratesASixWheeled12TonneTruck) {
  PhysicsTestContext c;
  c.CreateFloor(500);
  const TestVehicle v = c.CreateVehicle(Pose{{0, 1.3f, 0}});
  c.Simulate(1.0f);  // settle on the springs
  const float torque = 2000;
  setAll(c.world, v, torque, 0);
  c.Simulate(4.0f);
  // Six tyres push torque / r each; the wheels' own spin inertia adds to the mass.
  const float spinMass = 6 * 0.5f * v.layout.wheelMass;
  const float expected = 4.0f * 6 * torque / v.layout.wheelRadius / (v.layout.mass + spinMass);
  EXPECT_NEAR(forwardSpeed(c.world, v), expected, 0.1f * expected);
  EXPECT_NEAR(c.world.pose(v.body).position.x, 0.0f, 0.05f);  // straight ahead along +Z
  EXPECT_GT(c.world.pose(v.body).position.z, 10.0f);
  for (WheelId id : v.wheels) EXPECT_TRUE(c.world.isGrounded(id));
}

TEST(PhysicsWheels, RollingWheelTurnsAtGroundSpeedOverItsCircumference) {
  for (float torque : {2000.0f, -2000.0f}) {
    SCOPED_TRACE("drive torque " + std::to_string(torque));
    PhysicsTestContext c;
    c.CreateFloor(500);
    const TestVehicle v = c.CreateVehicle(Pose{{0, 1.3f, 0}});
    c.Simulate(0.5f);
    setAll(c.world, v, torque, 0);
    c.Simulate(3.0f);
    setAll(c.world, v, 0, 0);
    c.Simulate(0.5f);  // coasting
    const float speed = forwardSpeed(c.world, v);
    ASSERT_GT(std::abs(speed), 3.0f);
    const float expected = speed / (2 * kPi * v.layout.wheelRadius) * 60;
    for (WheelId id : v.wheels) EXPECT_NEAR(c.world.rpm(id), expected, 0.05f * std::abs(expected));
    // The pose spins with it: a wheel's rotation differs from the body's about the axle.
    const Vec3 axle = c.world.wheelPose(v.wheels[0]).rotation * Vec3(1, 0, 0);
    EXPECT_NEAR(glm::dot(axle, c.world.pose(v.body).rotation * Vec3(1, 0, 0)), 1.0f, 1e-3f);
  }
}

TEST(PhysicsWheels, FullBrakesHoldTheTruckStillOnATenPercentSlopeForTenSeconds) {
  for (bool uphill : {true, false}) {
    SCOPED_TRACE(uphill ? "facing uphill" : "facing downhill");
    PhysicsTestContext c;
    const Quat slope = glm::angleAxis(-std::atan(0.1f), Vec3(1, 0, 0));  // rises towards +Z
    c.CreateFloor(200, Pose{{0, 0, 0}, slope});
    const Quat heading = uphill ? Quat(1, 0, 0, 0) : glm::angleAxis(kPi, Vec3(0, 1, 0));
    const TestVehicle v = c.CreateVehicle(Pose{slope * Vec3(0, 1.25f, 0), slope * heading});
    setAll(c.world, v, 0, 30000);
    c.Simulate(1.0f);
    const Vec3 start = c.world.pose(v.body).position;
    float fastest = 0;
    c.Simulate(10.0f, [&] { fastest = std::max(fastest, glm::length(c.world.velocity(v.body))); });
    EXPECT_LT(glm::length(c.world.pose(v.body).position - start), 0.01f);
    EXPECT_LT(fastest, 0.02f);  // no creep, no jitter
    for (WheelId id : v.wheels) EXPECT_NEAR(c.world.rpm(id), 0.0f, 0.1f);
  }
}

// Least-squares circle through points in the ground plane (x, z): its radius and centre.
std::pair<float, glm::vec2> fitCircle(const std::vector<glm::vec2>& p) {
  double sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0, sxr = 0, szr = 0, sr = 0;
  for (const glm::vec2& q : p) {
    const double r = q.x * q.x + q.y * q.y;
    sx += q.x, sz += q.y, sxx += q.x * q.x, szz += q.y * q.y, sxz += q.x * q.y;
    sxr += q.x * r, szr += q.y * r, sr += r;
  }
  const double n = static_cast<double>(p.size());
  // Solve [sxx sxz sx; sxz szz sz; sx sz n] [a b c] = [sxr szr sr] for x²+z² = a x + b z + c.
  const double m[3][4] = {{sxx, sxz, sx, sxr}, {sxz, szz, sz, szr}, {sx, sz, n, sr}};
  auto det3 = [](double a, double b, double c, double d, double e, double f, double g, double h, double i) {
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  };
  const double d = det3(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
  const double a = det3(m[0][3], m[0][1], m[0][2], m[1][3], m[1][1], m[1][2], m[2][3], m[2][1], m[2][2]) / d;
  const double b = det3(m[0][0], m[0][3], m[0][2], m[1][0], m[1][3], m[1][2], m[2][0], m[2][3], m[2][2]) / d;
  const double cc = det3(m[0][0], m[0][1], m[0][3], m[1][0], m[1][1], m[1][3], m[2][0], m[2][1], m[2][3]) / d;
  const glm::vec2 centre(static_cast<float>(a / 2), static_cast<float>(b / 2));
  return {static_cast<float>(std::sqrt(cc + a * a / 4 + b * b / 4)), centre};
}

// A truck driving off on a loose deck pushes the deck back: on a frictionless floor the
// two keep no net momentum along the road.
TEST(PhysicsWheels, TyresPushADynamicGroundBackWithTheTrucksMomentum) {
  PhysicsTestContext c;
  c.CreateFloor(500);
  BodyDef deckDef;
  deckDef.pose.position = {0, 0.2f, 0};
  deckDef.mass = 20000;
  deckDef.friction = 0;  // slides freely on the floor (a contact uses the product)
  deckDef.shapes.push_back(ShapeDef::box({5, 0.2f, 40}));
  const BodyId deck = c.world.createBody(deckDef);
  const TestVehicle v = c.CreateVehicle(Pose{{0, 1.7f, 0}});
  c.Simulate(1.0f);  // settle on the springs
  ASSERT_NEAR(glm::length(c.world.velocity(deck)), 0.0f, 0.05f);
  setAll(c.world, v, 2000, 0);
  c.Simulate(2.0f);
  const float truckMomentum = v.layout.mass * c.world.velocity(v.body).z;
  const float deckMomentum = deckDef.mass * c.world.velocity(deck).z;
  ASSERT_GT(truckMomentum, 5000.0f);
  EXPECT_NEAR(deckMomentum, -truckMomentum, 0.1f * truckMomentum) << "truck " << truckMomentum << " N·s";
}

TEST(PhysicsWheels, TwentyDegreesOfSteeringTurnsOnTheBicycleModelRadius) {
  PhysicsTestContext c;
  c.CreateFloor(500);
  const TestVehicle v = c.CreateVehicle(Pose{{0, 1.3f, 0}});
  c.world.setSteerAngle(v.wheels[0], 20);
  c.world.setSteerAngle(v.wheels[1], 20);
  // The tandem's middle is where the rear turns without sliding sideways.
  const float rearZ = 0.5f * (v.layout.axleZ[1] + v.layout.axleZ[2]);
  const float wheelbase = v.layout.axleZ[0] - rearZ;
  const float expected = wheelbase / std::tan(glm::radians(20.0f));
  std::vector<glm::vec2> track;
  float t = 0;
  c.Simulate(45.0f, [&] {
    const float torque = std::clamp(3000.0f * (4.0f - forwardSpeed(c.world, v)), -2000.0f, 4000.0f);
    setAll(c.world, v, torque, 0);
    const Pose p = c.world.pose(v.body);
    const Vec3 rear = p.position + p.rotation * Vec3(0, 0, rearZ);
    if (t > 15.0f) track.emplace_back(rear.x, rear.z);
    t += PhysicsTestContext::kDt;
  });
  const auto [radius, centre] = fitCircle(track);
  EXPECT_NEAR(radius, expected, 0.15f * expected);
  EXPECT_GT(centre.x, 0.0f);  // positive steering turns towards the wheel's +X
  EXPECT_NEAR(forwardSpeed(c.world, v), 4.0f, 0.5f);
}

}  // namespace
}  // namespace halvaro::physics::test
