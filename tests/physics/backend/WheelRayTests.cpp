// The wheels' suspension rays are solved in closed form against boxes; where they land
// must match the world's general ray cast (Bullet's) to within a millimetre.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/physics/backend/PhysicsTestContext.h"

namespace halvaro::physics::test {
namespace {

// Ground is one static body to test against: each shape carries its own pose within the body, and
// pose then places the whole body in the world, so a shape can be offset or turned at both levels.
struct Ground {
  const char* name;
  std::vector<ShapeDef> shapes;
  Pose pose;
};

Quat turn(float degrees, Vec3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

TEST(WheelRays, LandWhereTheWorldsRayCastLandsOnEveryGroundShape) {
  std::vector<float> heights(9 * 9);
  // The sample values repeat as 0, 0.10, 0.20, 0.05, 0.15. A row has 9 samples, which is no
  // multiple of 5, so the pattern shifts from row to row and the surface slopes along both axes.
  for (int i = 0; i < 81; ++i) heights[i] = 0.05f * static_cast<float>((i * 7) % 5);
  const Ground grounds[] = {
      {"a flat box", {ShapeDef::box({20, 0.5f, 20}, Pose{{0, -0.5f, 0}})}, {}},
      {"a box tilted 12 degrees", {ShapeDef::box({20, 0.5f, 20})}, Pose{{0, -0.2f, 0}, turn(12, {0, 0, 1})}},
      {"a turned and tilted box", {ShapeDef::box({4, 0.5f, 4})}, Pose{{0.3f, -0.3f, 0.2f}, turn(12, {1, 0.3f, 0.5f})}},
      {"two boxes of one body, offset and turned",
       {ShapeDef::box({1, 0.2f, 1}, Pose{{-1.5f, 0, 0}, turn(10, {1, 0, 0})}),
        ShapeDef::box({2, 0.3f, 2}, Pose{{0.5f, -0.1f, 0.4f}, turn(-12, {0, 0, 1})})},
       Pose{{0, -0.3f, 0}, turn(30, {0, 1, 0})}},
      {"a convex hull", {ShapeDef::convexHull({{-3, -1, -3}, {3, -1, -3}, {-3, -1, 3}, {3, -1, 3}, {0, 0.1f, 0}})}, {}},
      {"a height field", {ShapeDef::heightField(9, 9, 1.0f, heights)}, Pose{{-4, -0.3f, -4}}},
  };
  for (const Ground& g : grounds) {
    for (Vec3 at : {Vec3(0, 0, 0), Vec3(0.7f, 0, -0.4f), Vec3(-1.6f, 0, 0.3f)}) {
      SCOPED_TRACE(std::string(g.name) + " at x " + std::to_string(at.x) + ", z " + std::to_string(at.z));
      // A fresh world for each pair of ground and position keeps earlier bodies out of the next
      // ray's way.
      PhysicsTestContext c;
      BodyDef ground;
      ground.type = BodyType::Static;
      ground.pose = g.pose;
      ground.shapes = g.shapes;
      c.world.createBody(ground);
      BodyDef carrier;  // held in place; its own box is out of the ray's way
      carrier.type = BodyType::Kinematic;
      carrier.pose.position = at + Vec3(0, 1.2f, 0);
      carrier.shapes.push_back(ShapeDef::box({0.3f, 0.3f, 0.3f}, Pose{{0, 1, 0}}));
      WheelDef w;
      w.body = c.world.createBody(carrier);
      w.radius = 0.5f;
      w.suspensionDistance = 0.8f;
      const WheelId wheel = c.world.createWheel(w);
      // The wheel's state is read after a step. The carrier is kinematic and is given no velocity,
      // so the ray below can still start from the position it was created at.
      c.world.step(PhysicsTestContext::kDt);

      const WheelState& s = c.world.wheelState(wheel);
      // The length is 0.5 + 0.8 = 1.3 from a start at y 1.2, so both rays end at y -0.1 and ground
      // lying deeper than that counts as a miss.
      const auto hit = c.world.raycast(at + Vec3(0, 1.2f, 0), {0, -1, 0}, w.radius + w.suspensionDistance);
      ASSERT_EQ(s.grounded, hit.has_value());  // a miss must be a miss for both
      if (!hit) continue;
      EXPECT_LT(glm::length(s.contactPoint - hit->point), 1e-3f);
      // For unit normals, a dot product above 0.9999 allows less than about 0.8 degrees between
      // them.
      EXPECT_GT(glm::dot(s.contactNormal, hit->normal), 0.9999f);
    }
  }
}

}  // namespace
}  // namespace halvaro::physics::test
