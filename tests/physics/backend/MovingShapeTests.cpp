// Shapes that move within their body (jacks, a slewing boom): the body follows them
// through its contacts, and standing on several feet it comes to rest and stays put.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/physics/backend/PhysicsTestContext.h"

namespace halvaro::physics::test {
namespace {

// A 12 t chassis with a boom on top and four small feet at its corners, standing on
// the floor on its feet.
struct Platform {
  static constexpr float kFootHalf = 0.05f;
  BodyId body;
  int boom = 0;
  std::vector<int> feet;
  std::vector<Pose> footPoses;

  explicit Platform(PhysicsTestContext& ctx) {
    BodyDef d;
    d.mass = 12000;
    d.pose.position = Vec3(0, 1.2f, 0);
    d.shapes.push_back(ShapeDef::box({1.15f, 0.35f, 4.3f}, Pose{{0, 0.4f, 0}}));
    for (float x : {-2.2f, 2.2f})
      for (float z : {-3.5f, 2.5f}) {
        feet.push_back(static_cast<int>(d.shapes.size()));
        footPoses.push_back(Pose{{x, -1.2f + kFootHalf, z}});
        d.shapes.push_back(ShapeDef::box({0.3f, kFootHalf, 0.3f}, footPoses.back()));
      }
    boom = static_cast<int>(d.shapes.size());
    d.shapes.push_back(ShapeDef::box({0.4f, 0.35f, 4.0f}, Pose{{0, 1.5f, 2.0f}}));
    body = ctx.world.createBody(d);
  }
};

float tiltDegrees(const Quat& q) { return glm::degrees(std::acos(std::min(1.0f, (q * Vec3(0, 1, 0)).y))); }

TEST(MovingShapes, FeetLoweredWithinTheBodyLiftItLevelAndKeepTheirContacts) {
  PhysicsTestContext ctx;
  BodyId floor = ctx.CreateFloor();
  Platform p(ctx);
  ctx.Simulate(1.0f);
  const float before = ctx.world.pose(p.body).position.y;
  const int begins = ctx.CountEvents(p.body, floor, ContactEventType::Begin);

  // 0.3 m down in 1.5 s, as jacks would go, then held.
  float lowered = 0;
  ctx.Simulate(1.5f, [&] {
    lowered = std::min(0.3f, lowered + 0.2f * PhysicsTestContext::kDt);
    for (size_t i = 0; i < p.feet.size(); ++i) {
      Pose at = p.footPoses[i];
      at.position.y -= lowered;
      ctx.world.setShapePose(p.body, p.feet[i], at);
    }
  });
  ctx.Simulate(1.0f);

  const Pose now = ctx.world.pose(p.body);
  EXPECT_NEAR(now.position.y - before, 0.3f, 0.01f);
  EXPECT_LT(tiltDegrees(now.rotation), 0.05f);
  EXPECT_EQ(ctx.CountEvents(p.body, floor, ContactEventType::Begin), begins);  // no foot let go
  EXPECT_EQ(ctx.CountEvents(p.body, floor, ContactEventType::End), 0);
}

TEST(MovingShapes, ABodyOnFourFeetStaysPutWhileAShapeTurnsWithinIt) {
  PhysicsTestContext ctx;
  ctx.CreateFloor();
  Platform p(ctx);
  ctx.Simulate(2.0f);
  const Vec3 start = ctx.world.pose(p.body).position;
  float angle = 0, maxTilt = 0;
  ctx.Simulate(60.0f, [&] {  // a boom slewing at 2.5 rpm keeps the body awake
    angle += 15.0f * PhysicsTestContext::kDt;
    const Quat turn = glm::angleAxis(glm::radians(angle), Vec3(0, 1, 0));
    ctx.world.setShapePose(p.body, p.boom, Pose{turn * Vec3(0, 1.5f, 2.0f), turn});
    maxTilt = std::max(maxTilt, tiltDegrees(ctx.world.pose(p.body).rotation));
  });
  EXPECT_LT(glm::length(ctx.world.pose(p.body).position - start), 0.001f);
  EXPECT_LT(maxTilt, 0.01f);
}

}  // namespace
}  // namespace halvaro::physics::test
