/*
 * Checks which events a pair of bodies produces, and when. The bounce test steps the world itself
 * and reads the events after each step, because it needs the velocity at the moment of the End
 * event. The trigger test only needs totals, so it uses Simulate and CountEvents.
 */
#include <gtest/gtest.h>

#include "tests/physics/backend/PhysicsTestContext.h"

namespace halvaro::physics::test {
namespace {

TEST(PhysicsEvents, ContactBeginsThenEndsAsABoxBouncesOffAWallAndSlidesAway) {
  PhysicsTestContext c;
  c.CreateFloor();
  BodyDef wallDef;
  wallDef.type = BodyType::Static;
  wallDef.pose.position = {5, 2, 0};
  wallDef.restitution = 0.8f;
  wallDef.shapes.push_back(ShapeDef::box({0.5f, 2, 3}));
  const BodyId wall = c.world.createBody(wallDef);
  BodyDef boxDef;
  boxDef.pose.position = {0, 0.5f, 0};
  boxDef.velocity = {8, 0, 0};
  boxDef.restitution = 0.8f;
  boxDef.friction = 0.2f;
  boxDef.shapes.push_back(ShapeDef::box({0.5f, 0.5f, 0.5f}));
  // The wall's near face is at x = 4.5 and the box's leading face starts at 0.5, so the box has 4
  // m to slide before it hits.
  const BodyId box = c.world.createBody(boxDef);

  std::vector<ContactEventType> seen;
  float speedAtEnd = 0;
  for (int i = 0; i < 150; ++i) {  // 3 s
    c.world.step(PhysicsTestContext::kDt);
    int thisStep = 0;
    for (const ContactEvent& e : c.world.events()) {
      // Either body may come first in an event, so both orders are accepted; for the same reason
      // only the size of the normal's x is checked below.
      const bool pair = (e.bodyA == wall && e.bodyB == box) || (e.bodyA == box && e.bodyB == wall);
      if (!pair) continue;
      ++thisStep;
      seen.push_back(e.type);
      if (e.type == ContactEventType::Begin) {
        EXPECT_NEAR(std::abs(e.normal.x), 1.0f, 0.05f);  // the wall's face
        EXPECT_NEAR(e.point.x, 4.5f, 0.2f);  // within one step of travel (0.16 m)
      }
      if (e.type == ContactEventType::End) speedAtEnd = c.world.velocity(box).x;
    }
    EXPECT_LE(thisStep, 1) << "one event per pair per step";
  }
  // Must stop the test here on failure, since the next lines index seen[0] and seen[1].
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], ContactEventType::Begin);
  EXPECT_EQ(seen[1], ContactEventType::End);
  EXPECT_LT(speedAtEnd, -1.0f);  // leaving the wall
  EXPECT_LT(c.world.pose(box).position.x, 3.0f);
}

TEST(PhysicsEvents, TriggerEnterFromEitherSideAndNoneFromOrdinaryContact) {
  struct Case {
    const char* name;
    bool moverIsTrigger, targetIsTrigger;
    int triggerEnters, begins;
  };
  const Case cases[] = {
      {"solid box into a trigger volume", false, true, 1, 0},
      {"trigger box onto a solid box", true, false, 1, 0},
      {"solid box onto a solid box", false, false, 0, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PhysicsTestContext c;
    const BodyId target = c.CreateBox({0, 0, 0}, {1, 1, 1}, BodyType::Static, 1, 0, k.targetIsTrigger);
    const BodyId mover = c.CreateBox({0, 2.5f, 0}, {0.4f, 0.4f, 0.4f}, BodyType::Dynamic, 1, 0, k.moverIsTrigger);
    // The gap is 1.1 m, crossed in about 0.5 s; after 1.2 s of free fall the mover is some 7 m
    // down, well below the target's bottom at y = -1.
    c.Simulate(1.2f);  // long enough to fall right through a trigger
    EXPECT_EQ(c.CountEvents(mover, target, ContactEventType::TriggerEnter), k.triggerEnters);
    EXPECT_EQ(c.CountEvents(mover, target, ContactEventType::Begin), k.begins);
    // Holds in all cases: falling out of a trigger reports no End, and the solid box is still
    // resting on its target.
    EXPECT_EQ(c.CountEvents(mover, target, ContactEventType::End), 0);
  }
}

}  // namespace
}  // namespace halvaro::physics::test
