/*
 * Checks what a ray reports and what it passes through: layers, triggers, distance, point and
 * normal. Most scenes put a box under a ray cast straight down from y = 10, so the expected
 * distance is 10 minus the height of the top face. No test steps the world, so a body must be
 * visible to rays as soon as it is created.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/physics/backend/PhysicsTestContext.h"

namespace halvaro::physics::test {
namespace {

TEST(PhysicsRaycast, LayerMaskDecidesWhatIsHit) {
  struct Case {
    int layer;
    uint32_t mask;
    bool hit;
  };
  const Case cases[] = {
      {0, kAllLayers, true},
      {8, ~layerBit(8), false},  // the hook's marker ray skips a hooked load
      {0, ~layerBit(8), true},
      {12, layerBit(12), true},  // the hook's target ray finds a free load
      {8, layerBit(12), false},
      {10, 1024u, true},  // the coupling probe's mask
      {31, layerBit(31), true},
      {31, ~layerBit(31), false},
      {0, 0u, false},
  };
  for (const Case& k : cases) {
    PhysicsTestContext c;
    const BodyId box = c.CreateBox({0, 0, 0}, {1, 1, 1}, BodyType::Static, 1, k.layer);
    const auto hit = c.world.raycast({0, 10, 0}, {0, -1, 0}, 20, k.mask);
    SCOPED_TRACE("layer " + std::to_string(k.layer) + " mask " + std::to_string(k.mask));
    // Asserted in both directions, so a ray that hits when it should miss fails too.
    ASSERT_EQ(hit.has_value(), k.hit);
    if (hit) {
      EXPECT_EQ(hit->body, box);
    }
  }
}

TEST(PhysicsRaycast, EachShapeOfABodyIsFilteredByItsOwnLayer) {
  // A free load on layer 12 whose child part is on layer 0.
  PhysicsTestContext c;
  BodyDef def;
  def.type = BodyType::Static;
  def.userId = 77;
  def.shapes.push_back(ShapeDef::box({1, 1, 1}));
  def.shapes.back().layer = 12;
  def.shapes.back().userId = 1;
  // The child spans x = 3 to 5 and the first box -1 to 1, so the rays at x = 0 and x = 4 each meet
  // one shape only.
  def.shapes.push_back(ShapeDef::box({1, 1, 1}, Pose{{4, 0, 0}}));
  def.shapes.back().userId = 2;
  const BodyId load = c.world.createBody(def);

  const auto onLoad = c.world.raycast({0, 10, 0}, {0, -1, 0}, 20, layerBit(12));
  ASSERT_TRUE(onLoad);
  EXPECT_EQ(onLoad->body, load);
  EXPECT_EQ(onLoad->shapeIndex, 0);
  EXPECT_EQ(onLoad->shapeUserId, 1u);
  EXPECT_EQ(onLoad->bodyUserId, 77u);
  // The body has a shape on layer 12, but not under this ray: the mask is tested against the
  // shape, not the body as a whole.
  EXPECT_FALSE(c.world.raycast({4, 10, 0}, {0, -1, 0}, 20, layerBit(12)));
  const auto onChild = c.world.raycast({4, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(onChild);
  EXPECT_EQ(onChild->shapeUserId, 2u);
}

TEST(PhysicsRaycast, APartOnAnIgnoredLayerInFrontLetsTheRayThroughToTheOneBehind) {
  // Two parts of one body stacked under the ray: the upper one on layer 0, which the
  // ray ignores, the lower one on layer 12 (top face at y = 0).
  struct Case {
    const char* name;
    ShapeDef upper, lower;
  };
  const Pose above{{0, 2, 0}}, below{{0, -0.5f, 0}};
  const Case cases[] = {
      {"sphere over box", ShapeDef::sphere(0.5f, above), ShapeDef::box({1, 0.5f, 1}, below)},
      {"cylinder over cylinder", ShapeDef::cylinder(0.5f, 1, above), ShapeDef::cylinder(0.8f, 1, below)},
      {"box over sphere", ShapeDef::box({0.5f, 0.5f, 0.5f}, above), ShapeDef::sphere(0.5f, below)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PhysicsTestContext c;
    BodyDef def;
    def.type = BodyType::Dynamic;
    def.useGravity = false;
    def.shapes = {k.upper, k.lower};
    // Set on the body's copies, since the cases are const. Index 1 is the lower part, following
    // the order of the list above.
    def.shapes[1].layer = 12;
    def.shapes[1].userId = 5;
    c.world.createBody(def);
    const auto hit = c.world.raycast({0, 10, 0}, {0, -1, 0}, 20, layerBit(12));
    // A query that took the body's nearest shape first and looked at its layer afterwards would
    // find nothing here.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->shapeIndex, 1);
    EXPECT_EQ(hit->shapeUserId, 5u);
    EXPECT_NEAR(hit->point.y, 0.0f, 0.01f);
    // With all layers the upper part wins, at 2 + 0.5 = 2.5. This shows that it really is in the
    // way of the masked ray.
    const auto any = c.world.raycast({0, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->shapeIndex, 0);
    EXPECT_NEAR(any->point.y, 2.5f, 0.01f);
  }
}

TEST(PhysicsRaycast, ReportsDistancePointAndNormal) {
  PhysicsTestContext c;
  c.CreateBox({0, 0, 0}, {1, 1, 1}, BodyType::Static);
  // A ramp turned 30 degrees about z, far from the box.
  BodyDef ramp;
  ramp.type = BodyType::Static;
  ramp.pose = Pose{{20, 0, 0}, glm::angleAxis(glm::radians(30.0f), Vec3(0, 0, 1))};
  ramp.shapes.push_back(ShapeDef::box({5, 0.5f, 5}));
  c.world.createBody(ramp);

  const auto down = c.world.raycast({0.3f, 10, 0}, {0, -2, 0}, 20);  // direction need not be unit
  ASSERT_TRUE(down);
  // The box's top is at y = 1, so the distance is 9 in metres; measured in lengths of the given
  // direction it would be 4.5.
  EXPECT_NEAR(down->distance, 9.0f, 1e-3f);
  EXPECT_NEAR(glm::length(down->point - Vec3(0.3f, 1, 0)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(down->normal - Vec3(0, 1, 0)), 0.0f, 1e-4f);

  const auto side = c.world.raycast({-10, 0.5f, 0}, {1, 0, 0}, 20);
  ASSERT_TRUE(side);
  EXPECT_NEAR(side->distance, 9.0f, 1e-3f);
  EXPECT_NEAR(glm::length(side->normal - Vec3(-1, 0, 0)), 0.0f, 1e-4f);

  const auto slope = c.world.raycast({20, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(slope);
  const Vec3 expected = ramp.pose.rotation * Vec3(0, 1, 0);
  EXPECT_NEAR(glm::length(slope->normal - expected), 0.0f, 1e-4f);
  // The ramp's top face is 0.5 from its centre along the normal, but 0.5 / cos 30 = 0.577 measured
  // straight up, so the ray travels about 9.423.
  EXPECT_NEAR(slope->distance, 10.0f - 0.5f / std::cos(glm::radians(30.0f)), 1e-3f);

  // The top face is 9 away, so a limit of 8.9 just misses it.
  EXPECT_FALSE(c.world.raycast({0, 10, 0}, {0, -1, 0}, 8.9f));  // too short to reach
}

TEST(PhysicsRaycast, TriggersAreHitOnlyWhenAskedFor) {
  PhysicsTestContext c;
  const BodyId floor = c.CreateFloor();
  const BodyId volume = c.CreateBox({0, 2, 0}, {1, 1, 1}, BodyType::Static, 1, 0, true);
  const auto plain = c.world.raycast({0, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(plain);
  // The trigger volume is in front, with its top at y = 3, yet the ray goes on to the floor at y =
  // 0.
  EXPECT_EQ(plain->body, floor);
  const auto withTriggers = c.world.raycast({0, 10, 0}, {0, -1, 0}, 20, kAllLayers, true);
  ASSERT_TRUE(withTriggers);
  EXPECT_EQ(withTriggers->body, volume);
  // Once triggers are included the volume is the nearest hit, at 10 - 3 = 7.
  EXPECT_NEAR(withTriggers->distance, 7.0f, 1e-3f);
}

}  // namespace
}  // namespace halvaro::physics::test
