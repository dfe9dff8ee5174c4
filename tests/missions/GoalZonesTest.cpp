// The goal checks: a load reaching its marker's radius, and a vehicle entering the
// goal volume or touching an obstacle.
#include "missions/ControlCargaMeta.h"
#include "missions/ControlVehiculoMeta.h"
#include "tests/scene/GameTestContext.h"

namespace halvaro::test {
namespace {

// The load starts 10 m from the marker at the same height, well outside the radius of 3, so a win
// can only come from a test moving it. The Win panel starts inactive, and its active state is what
// the tests read as the result.
const char* kLoadScene = R"({ "objects": [
  { "name": "Win", "active": false },
  { "name": "Marker", "position": [10, 2, 0] },
  { "name": "Load", "position": [0, 2, 0],
    "components": [ { "type": "ControlCargaMeta", "PanelWin": "Win", "meta": "Marker", "DistanceObjective": 3 } ] } ] })";

TEST(ControlCargaMeta, TheGoalRadiusIsInclusive) {
  struct Case {
    Vec3 load;
    bool wins;
  };
  // The boundary cases differ from the marker by exactly 3 along one axis, which float holds
  // without rounding, so they tell an inclusive comparison from a strict one. Just outside, x =
  // 6.99 leaves 3.01 m, and (8, 4.3, 0) leaves sqrt(2² + 2.3²), about 3.05 m, though neither axis
  // alone exceeds 3.
  const Case cases[] = {
      {{7, 2, 0}, true},          // exactly 3 m away, along x
      {{10, 2, -3}, true},        // exactly 3 m away, along z
      {{10, 5, 0}, true},         // exactly 3 m above: the distance is three-dimensional
      {{8.5f, 2, 0}, true},
      {{6.99f, 2, 0}, false},
      {{8, 4.3f, 0}, false},      // 3.05 m away diagonally
  };
  // Each case needs a fresh game: a win outlasts leaving the radius, so in a shared scene the
  // first winning case would leave the panel active for the losing ones.
  for (const Case& c : cases) {
    GameTestContext game;
    game.loadText(kLoadScene);
    game.object("Load")->setPosition(c.load);
    game.step();
    auto* goal = game.find<ControlCargaMeta>("Load");
    EXPECT_NEAR(goal->offset, glm::distance(c.load, Vec3(10, 2, 0)), 1e-5) << toString(c.load);
    EXPECT_EQ(game.object("Win")->activeSelf(), c.wins) << toString(c.load);
  }
}

TEST(ControlCargaMeta, LeavingTheRadiusKeepsTheWin) {
  GameTestContext game;
  game.loadText(kLoadScene);
  game.step();
  EXPECT_FALSE(game.object("Win")->activeSelf());
  game.object("Load")->setPosition({9, 2, 0});
  game.step();
  EXPECT_TRUE(game.object("Win")->activeSelf());
  game.object("Load")->setPosition({-50, 2, 0});
  game.step(3);
  EXPECT_TRUE(game.object("Win")->activeSelf());
  // The distance is still measured after the win: from x = -50 to the marker at x = 10 is 60 m.
  EXPECT_NEAR(game.find<ControlCargaMeta>("Load")->offset, 60, 1e-4);
}

// The order of the objects matters, since the cases pick them by root index: Win is 0, Lost 1, the
// two named Meta 2 and 3, and so on. Two share a name, so a lookup by name could not tell them
// apart.
const char* kVehicleScene = R"({ "objects": [
  { "name": "Win", "active": false },
  { "name": "Lost", "active": false },
  { "name": "Meta" },
  { "name": "Meta", "tag": "Choque" },
  { "name": "Barrier", "tag": "Choque" },
  { "name": "Tree", "tag": "Untagged" },
  { "name": "Goal", "tag": "Meta" },
  { "name": "Truck",
    "components": [ { "type": "PhysicsBody" },
                    { "type": "ControlVehiculoMeta", "PanelWin": "Win", "PanelLost": "Lost", "Vehiculo": "Truck" } ] } ] })";

// The trigger handler is called directly with a made-up collision, so these cases test only the
// choice between win, loss and nothing. Index 3 is both named Meta and tagged Choque, and must
// win: the name outranks the tag.
TEST(ControlVehiculoMeta, GoalObstacleOrNeither) {
  struct Case {
    const char* what;
    int other;  // index among the scene's root objects
    bool wins, loses;
  };
  const Case cases[] = {
      {"the goal volume", 2, true, false},
      {"a goal volume also tagged Choque", 3, true, false},
      {"an obstacle", 4, false, true},
      {"anything else", 5, false, false},
      {"an object tagged, not named, Meta", 6, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameTestContext game;
    game.loadText(kVehicleScene);
    game.step();
    auto* check = game.find<ControlVehiculoMeta>("Truck");
    // Taken before the event, because after a loss the reference is what shows that the object is
    // gone.
    Ref<Object> truck = game.object("Truck");
    Collision hit;
    hit.other = game.scene().roots()[c.other];
    game.inFrame([&] { check->onTriggerEnter(hit); });
    EXPECT_EQ(game.object("Win")->activeSelf(), c.wins);
    EXPECT_EQ(game.object("Lost")->activeSelf(), c.loses);
    EXPECT_EQ(truck.dangling(), c.loses) << "a loss destroys the vehicle's object at the end of the frame";
    // After a loss there is no vehicle left to look into.
    if (!c.loses) {
      EXPECT_EQ(truck->getComponent<PhysicsBody>()->isKinematic, c.wins) << "a win stops the vehicle";
    }
  }
}

// A vehicle dropped onto what lies under it, with the physics world's own events.
std::string dropScene(const char* below) {
  // The text in `below` is spliced into the object list between two commas, so it must be exactly
  // one JSON object. The truck's box spans y = 2 to 4 and the floor's top is at 0, leaving 2 m to
  // fall.
  return std::string(R"({ "objects": [
    { "name": "Win", "active": false },
    { "name": "Lost", "active": false },
    { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [50, 1, 50] } ] },
    )") + below + R"(,
    { "name": "Truck", "position": [0, 3, 0],
      "components": [ { "type": "PhysicsBody", "mass": 7000 },
                      { "type": "BoxCollider", "size": [2, 2, 4] },
                      { "type": "ControlVehiculoMeta", "PanelWin": "Win", "PanelLost": "Lost", "Vehiculo": "Truck" } ] } ] })";
}

TEST(ControlVehiculoMeta, ThroughThePhysicsWorldsTriggers) {
  struct Case {
    const char* what;
    const char* below;
    bool wins, loses;
  };
  const Case cases[] = {
      {"into the goal volume", R"({ "name": "Meta", "components": [ { "type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [6, 2, 6] } ] })", true, false},
      {"into an obstacle's volume", R"({ "name": "Barrier", "tag": "Choque", "components": [ { "type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [6, 2, 6] } ] })", false, true},
      {"onto a solid Meta (a contact, not a trigger)", R"({ "name": "Meta", "components": [ { "type": "BoxCollider", "center": [0, 0.5, 0], "size": [6, 1, 6] } ] })", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameTestContext game;
    game.loadText(dropScene(c.below));
    Ref<Object> truck = game.object("Truck");
    // A free fall of 2 m takes about 0.64 s, so 1.5 s leaves time to reach whatever lies below.
    game.simulate(1.5);
    EXPECT_EQ(game.object("Win")->activeSelf(), c.wins);
    EXPECT_EQ(game.object("Lost")->activeSelf(), c.loses);
    EXPECT_EQ(truck.dangling(), c.loses);
    if (c.wins) {
      Vec3 at = truck->position();
      EXPECT_TRUE(truck->getComponent<PhysicsBody>()->isKinematic);
      game.simulate(1);
      // Exact equality is meant: gravity does not move a kinematic body, so a further second must
      // change nothing.
      EXPECT_EQ(truck->position(), at) << "a won vehicle stands where it is";
    }
  }
}

}  // namespace
}  // namespace halvaro::test
