/*
 * Checks ropes (configurable joints with a limited Y axis) and motor hinges by the motion they
 * allow. rope() and hangingBall() belong together: the ball is placed at the rope's full length
 * with its local Y along it, so the joint starts taut and without a jerk. The tests then run the
 * world and compare poses and velocities with pendulum theory, the paid-out length or the motor's
 * target. The last one destroys one of two joined bodies and checks that the joint goes with it
 * while the other body carries on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "tests/physics/backend/PhysicsTestContext.h"

namespace halvaro::physics::test {
namespace {

const Vec3 kPivot{0, 20, 0};

// A hook-like rope: linear Y limited to `length`, X and Z locked, free to swing about
// X and Z, locked about Y; hung from a world point.
ConfigurableJointDef rope(BodyId body, float length) {
  ConfigurableJointDef j;
  j.body = body;
  j.autoConfigureConnectedAnchor = false;
  // A world point as long as no connected body is set. With one, it is a point in that body's
  // space, as the boom case below uses it.
  j.connectedAnchor = kPivot;
  j.linearMotion = {JointMotion::Locked, JointMotion::Limited, JointMotion::Locked};
  j.angularMotion = {JointMotion::Free, JointMotion::Locked, JointMotion::Free};
  j.linearLimit.limit = length;
  return j;
}

// A 20 kg ball at `angle` degrees from the vertical below the pivot, turned so that its
// local up points at the pivot.
BodyId hangingBall(PhysicsTestContext& c, float length, float angleDegrees) {
  const float a = glm::radians(angleDegrees);
  BodyDef def;
  def.mass = 20;
  // For 8 degrees and a length of 2 this is about 0.28 to the side and 1.98 below the pivot.
  // Turning by the same angle about z takes local up to (-sin a, cos a, 0), which is the direction
  // back to the pivot.
  def.pose.position = kPivot + length * Vec3(std::sin(a), -std::cos(a), 0);
  def.pose.rotation = glm::angleAxis(a, Vec3(0, 0, 1));
  def.shapes.push_back(ShapeDef::sphere(0.2f));
  return c.world.createBody(def);
}

TEST(PhysicsJoints, RopeHangsAtItsLengthAndSwingsWithThePendulumPeriod) {
  for (float length : {2.0f, 8.0f}) {
    SCOPED_TRACE("L = " + std::to_string(length));
    PhysicsTestContext c;
    const BodyId ball = hangingBall(c, length, 8.0f);
    c.world.createJoint(rope(ball, length));
    std::vector<float> upCrossings;  // times x goes from - to +
    float worst = 0, lastX = c.world.pose(ball).position.x, t = 0;
    // The ball starts at x > 0, so it crosses upwards after about 0.75, 1.75 and 2.75 periods; 3.5
    // periods are enough for the three crossings asked for below.
    c.Simulate(3.5f * 2 * kPi * std::sqrt(length / 9.81f), [&] {
      const Vec3 p = c.world.pose(ball).position;
      worst = std::max(worst, std::abs(glm::length(p - kPivot) - length));
      // Places the crossing between two steps by linear interpolation. With lastX = -0.03 and p.x
      // = 0.01 it lies 0.01 / 0.04 = a quarter step before t, which is 0.005 s. The callback runs
      // before each step, so p is the pose at time t.
      if (lastX < 0 && p.x >= 0) upCrossings.push_back(t - PhysicsTestContext::kDt * p.x / (p.x - lastX));
      lastX = p.x;
      t += PhysicsTestContext::kDt;
    });
    EXPECT_LT(worst, 0.02f * length);
    ASSERT_GE(upCrossings.size(), 3u);
    // n crossings enclose n - 1 periods. The 8 degree swing lengthens the small-angle period by
    // only about 0.1 %, far inside the 5 % allowed.
    const float period = (upCrossings.back() - upCrossings.front()) / (upCrossings.size() - 1);
    EXPECT_NEAR(period, 2 * kPi * std::sqrt(length / 9.81f), 0.05f * 2 * kPi * std::sqrt(length / 9.81f));
  }
}

TEST(PhysicsJoints, RaisingTheRopeLimitEveryStepLowersTheLoad) {
  PhysicsTestContext c;
  const BodyId ball = hangingBall(c, 2.0f, 0.0f);
  ConfigurableJointDef def = rope(ball, 2.0f);
  const JointId joint = c.world.createJoint(def);
  c.Simulate(1.0f);
  c.Simulate(2.0f, [&] {  // pay out 1 m/s
    // Over 100 steps of 0.02 m the limit grows from 2 to 4 m. def is kept across steps because
    // updateJoint is handed the full definition each time.
    def.linearLimit.limit += PhysicsTestContext::kDt;
    c.world.updateJoint(joint, def);
  });
  c.Simulate(1.0f);
  EXPECT_NEAR(c.world.configurableJoint(joint).linearLimit.limit, 4.0f, 1e-3f);
  EXPECT_NEAR(c.world.pose(ball).position.y, kPivot.y - 4.0f, 0.02f * 4.0f);
}

TEST(PhysicsJoints, HingeMotorReachesItsTargetVelocityWithEnoughForce) {
  // Positive target velocity turns the joint's body about +axis (right-hand rule)
  // relative to the connected body.
  struct Case {
    const char* name;
    Vec3 axis;
    float target, force;
    bool connectedToTwin;  // joined to an equal free body instead of the world
    bool reaches;
  };
  const Case cases[] = {
      {"+90 about +Y", {0, 1, 0}, 90, 200, false, true},
      {"-90 about +Y", {0, 1, 0}, -90, 200, false, true},
      {"+45 about +X", {1, 0, 0}, 45, 200, false, true},
      {"+90 about +Y against a free twin", {0, 1, 0}, 90, 200, true, true},
      {"too weak to get there", {0, 1, 0}, 90, 0.05f, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    WorldSettings weightless;
    // Without gravity only the motor acts, and the pair joined to each other but not to the world
    // does not fall away.
    weightless.gravity = {0, 0, 0};
    PhysicsTestContext c(weightless);
    const BodyId wheel = c.CreateBox({0, 0, 0}, {1, 0.2f, 1}, BodyType::Dynamic, 10);
    HingeJointDef def;
    def.body = wheel;
    def.axis = k.axis;
    def.useMotor = true;
    def.motor = {k.target, k.force, false};
    BodyId twin;
    if (k.connectedToTwin) {
      twin = c.CreateBox({0, 0, 0}, {1, 0.2f, 1}, BodyType::Dynamic, 10);
      def.connectedBody = twin;
    }
    const JointId hinge = c.world.createJoint(def);
    c.Simulate(1.0f);
    // Motor targets and hingeVelocity are in degrees per second, body angular velocities in
    // radians per second.
    const float targetRad = glm::radians(k.target);
    const Vec3 own = c.world.angularVelocity(wheel);
    if (k.reaches) {
      EXPECT_NEAR(c.world.hingeVelocity(hinge), k.target, 0.02f * std::abs(k.target));
      const float share = k.connectedToTwin ? 0.5f : 1.0f;  // equal bodies share the turn
      EXPECT_NEAR(glm::dot(own, k.axis), share * targetRad, 0.03f * std::abs(targetRad));
      // After 1 s the angle is at most about 90 degrees, so its sign still shows the direction. A
      // much longer run could pass 180 degrees, where the sign may no longer tell.
      EXPECT_GT(c.world.hingeAngle(hinge) * k.target, 0.0f);
      if (k.connectedToTwin) {
        // The twin turns the other way: 45 and -45 degrees per second make the 90 between them.
        EXPECT_NEAR(glm::dot(c.world.angularVelocity(twin), k.axis), -0.5f * targetRad, 0.03f);
      }
    } else {
      EXPECT_LT(std::abs(c.world.hingeVelocity(hinge)), 0.1f * std::abs(k.target));
    }
  }
}

TEST(PhysicsJoints, DestroyingAJoinedBodyMidRunBreaksTheJointCleanly) {
  struct Case {
    const char* name;
    bool hinge, destroyConnected;
  };
  const Case cases[] = {
      {"rope, boom destroyed", false, true},
      {"rope, hook destroyed", false, false},
      {"hinge, boom destroyed", true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PhysicsTestContext c;
    c.CreateFloor();
    const BodyId boom = c.CreateBox({0, 10, 0}, {0.3f, 0.3f, 2}, BodyType::Dynamic, 500);
    ConfigurableJointDef pin;  // the boom hangs on a fixed point, free to turn
    pin.body = boom;
    pin.linearMotion = {JointMotion::Locked, JointMotion::Locked, JointMotion::Locked};
    c.world.createJoint(pin);
    const BodyId hook = c.CreateSphere({0, 6, 0}, 0.3f, BodyType::Dynamic, 20);
    JointId joint;
    if (k.hinge) {
      HingeJointDef h;
      h.body = hook;
      h.connectedBody = boom;
      h.axis = {0, 1, 0};
      joint = c.world.createJoint(h);
    } else {
      ConfigurableJointDef r = rope(hook, 4.0f);
      // The boom's centre is at y = 10 and the hook at y = 6, so the 4 m rope starts just taut.
      r.connectedBody = boom;
      r.connectedAnchor = {0, 0, 0};
      joint = c.world.createJoint(r);
    }
    c.Simulate(1.0f);
    const BodyId gone = k.destroyConnected ? boom : hook;
    const BodyId kept = k.destroyConnected ? hook : boom;
    c.world.destroyBody(gone);
    EXPECT_FALSE(c.world.isValid(gone));
    EXPECT_FALSE(c.world.isValid(joint));
    c.Simulate(3.0f);
    // Reading the pose of an invalid id would end the whole run, so validity is asserted first.
    ASSERT_TRUE(c.world.isValid(kept));
    if (!k.destroyConnected) {
      EXPECT_NEAR(c.world.pose(kept).position.y, 10.0f, 0.05f);  // the boom still hangs on its own joint
    } else {
      EXPECT_NEAR(c.world.pose(kept).position.y, 0.3f, 0.05f);  // the hook fell to the floor
    }
  }
}

}  // namespace
}  // namespace halvaro::physics::test
