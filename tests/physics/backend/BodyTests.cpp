/*
 * Checks how single bodies behave when the world is stepped, and that misuse is stopped. The body
 * tests build a floor and boxes through PhysicsTestContext, let Simulate run fixed steps, then
 * read pose and velocity back by BodyId. The check tests expect a stale id or impossible settings
 * to end the process with a message naming the culprit.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tests/physics/backend/PhysicsTestContext.h"

namespace halvaro::physics::test {
namespace {

TEST(PhysicsBody, BoxFallsAndComesToRestOnTheGround) {
  PhysicsTestContext c;
  c.CreateFloor();
  const BodyId box = c.CreateBox({0, 5, 0}, {0.5f, 0.5f, 0.5f});
  c.Simulate(4.0f);
  const Pose p = c.world.pose(box);
  EXPECT_NEAR(p.position.y, 0.5f, 0.01f);
  EXPECT_NEAR(p.position.x, 0.0f, 0.01f);
  EXPECT_NEAR(p.position.z, 0.0f, 0.01f);
  EXPECT_LT(glm::length(c.world.velocity(box)), 0.01f);
}

TEST(PhysicsBody, KinematicBodyIgnoresGravityAndContactsButFollowsItsPose) {
  PhysicsTestContext c;
  c.CreateFloor();
  const Vec3 start{0, 2, 0};
  const BodyId platform = c.CreateBox(start, {2, 0.5f, 2}, BodyType::Kinematic, 100.0f);
  const BodyId crate = c.CreateBox({0, 4, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Dynamic, 5000.0f);
  c.Simulate(2.0f);
  // Exact equality on purpose: the landing must not move the platform at all, not even by
  // rounding.
  EXPECT_EQ(c.world.pose(platform).position, start);  // a 5 t crate landed on it
  // The platform's top is at 2 + 0.5 = 2.5, so a crate of half height 0.5 rests with its centre at
  // 3.0.
  EXPECT_NEAR(c.world.pose(crate).position.y, 3.0f, 0.01f);

  // Moved 1 m/s along x by its pose: it gets there, reports that speed, carries the crate.
  Vec3 at = start;
  // 50 steps of 0.02 m make 1 m. The pose is set before each step, so the step sees the move and
  // can turn it into a velocity of 0.02 / 0.02 = 1 m/s.
  c.Simulate(1.0f, [&] {
    at.x += PhysicsTestContext::kDt;
    c.world.setPose(platform, Pose{at});
  });
  EXPECT_NEAR(c.world.pose(platform).position.x, 1.0f, 1e-4f);
  EXPECT_NEAR(c.world.velocity(platform).x, 1.0f, 0.01f);
  EXPECT_GT(c.world.pose(crate).position.x, 0.8f);
}

TEST(PhysicsBody, BodyFrozenInPositionAndRotationStaysPutWhenPushed) {
  PhysicsTestContext c;
  c.CreateFloor();
  BodyDef def;
  def.pose.position = {0, 0.5f, 0};
  def.mass = 10;
  def.freezePosition = {true, true, true};
  def.freezeRotation = {true, true, true};
  def.shapes.push_back(ShapeDef::box({0.5f, 0.5f, 0.5f}));
  const BodyId frozen = c.world.createBody(def);
  // Raised and offset in z so that the hit is off-centre and would turn the box as well as push
  // it.
  const BodyId ram = c.CreateBox({-3, 0.6f, 0.3f}, {0.5f, 0.5f, 0.5f}, BodyType::Dynamic, 200.0f);
  c.world.setVelocity(ram, {10, 0, 0});
  c.Simulate(2.0f);
  EXPECT_GE(c.CountEvents(frozen, ram, ContactEventType::Begin), 1);
  const Pose p = c.world.pose(frozen);
  EXPECT_NEAR(glm::length(p.position - def.pose.position), 0.0f, 1e-4f);
  // q and -q are the same rotation, hence the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(p.rotation, def.pose.rotation)), 1.0f, 1e-6f);
  EXPECT_LT(c.world.pose(ram).position.x, -0.9f);  // it stopped at the frozen box
}

// The handle and settings checks stay on in every build: a stale id stops the run with
// its name instead of reading a freed slot.
TEST(PhysicsWorldChecks, AStaleBodyIdStopsTheRunNamingTheHandle) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        PhysicsTestContext c;
        const BodyId box = c.CreateBox({0, 1, 0}, {0.5f, 0.5f, 0.5f});
        c.world.destroyBody(box);
        c.world.pose(box);
      },
      "invalid BodyId");
}

TEST(PhysicsWorldChecks, SettingsThatCannotMakeAWorldAreNamed) {
  struct Case {
    const char* what;
    void (*spoil)(WorldSettings&);
  } cases[] = {
      {"solverIterations", [](WorldSettings& s) { s.solverIterations = 0; }},
      {"gravity", [](WorldSettings& s) { s.gravity.y = std::numeric_limits<float>::quiet_NaN(); }},
      {"sleepLinearSpeed", [](WorldSettings& s) { s.sleepLinearSpeed = -1; }},
  };
  // The defaults must pass, or the spoiled cases below would prove nothing about the one field
  // each of them changes.
  EXPECT_EQ(validate(WorldSettings{}), "");
  for (const Case& c : cases) {
    WorldSettings s;
    c.spoil(s);
    EXPECT_NE(validate(s).find(c.what), std::string::npos) << c.what << ": " << validate(s);
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  WorldSettings bad;
  bad.solverIterations = 0;
  // The constructor has to refuse the settings itself, without the caller running validate first.
  EXPECT_DEATH(PhysicsWorld{bad}, "invalid WorldSettings: solverIterations");
}

}  // namespace
}  // namespace halvaro::physics::test
