// The carrier standing on its outriggers: four jacks lowered onto their pads lift it
// off its wheels, level on flat ground, and it stays put while the crane works; raised
// again, it settles back on its wheels.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tests/outriggers/OutriggerScene.h"

namespace halvaro::test {
namespace {

constexpr const char* kWheels[] = {"WheelColL1", "WheelColL2", "WheelColL3", "WheelColR1", "WheelColR2", "WheelColR3"};

float tiltDegrees(const Quat& q) { return glm::degrees(std::acos(std::min(1.0f, (q * Vec3(0, 1, 0)).y))); }

class CarrierOnJacks : public OutriggerScene {
 public:
  // The yard's ground turned about x so that it climbs `grade` towards +z.
  void loadOn(float grade) {
    load(false, [&](ZKTCompactSupport&) {
      object("Ground")->setLocalRotation(glm::angleAxis(-std::atan(grade), Vec3(1, 0, 0)));
    });
  }
  Object& carrier() { return *object("Carrier"); }
  PhysicsBody& body() { return *carrier().getComponent<PhysicsBody>(); }
  int wheelsOnTheGround() {
    int n = 0;
    for (const char* w : kWheels) n += object(std::string("Carrier/") + w)->getComponent<WheelCollider>()->isGrounded();
    return n;
  }
  // Started with the brake held (the crane keeps the wheels as they were), powered,
  // standing on its wheels.
  void startBraked() {
    controls().setScriptButton("freno", true);
    startPowered();
    controls().setScriptButton("freno", false);
    simulate(1.0f);
  }
  void setUp() {
    pickAll();
    axis("HorizPatas", 1, 9.0f);
    tap("ButtonU");
    axis("VertiPatas", -1, 3.5f);
    simulate(2.0f);
  }
};

TEST_F(CarrierOnJacks, FourJacksLiftItOffItsWheels) {
  struct Case {
    const char* ground;
    float grade;
  };
  for (const Case& c : {Case{"flat", 0.0f}, Case{"3% slope", 0.03f}}) {
    SCOPED_TRACE(c.ground);
    loadOn(c.grade);
    startBraked();
    ASSERT_EQ(wheelsOnTheGround(), 6);
    const float onWheels = carrier().position().y;
    const float slope = glm::degrees(std::atan(c.grade));
    EXPECT_NEAR(tiltDegrees(carrier().rotation()), slope, 0.3f);
    setUp();
    const float lift = carrier().position().y - onWheels;
    const float tilt = tiltDegrees(carrier().rotation());
    std::printf("%s: lifted %.3f m on its jacks, tilt %.3f degrees (ground %.3f)\n", c.ground, lift, tilt, slope);
    EXPECT_EQ(wheelsOnTheGround(), 0);
    EXPECT_GT(lift, 0.3f);
    EXPECT_LT(std::abs(tilt - slope), 1.0f);
    if (c.grade == 0) {
      EXPECT_LT(tilt, 1.0f);
    }
    // And it holds there, neither sliding down nor rocking.
    const Vec3 at = carrier().position();
    simulate(10.0f);
    EXPECT_LT(glm::length(carrier().position() - at), 0.002f);
  }
}

TEST_F(CarrierOnJacks, RaisedJacksSetItBackOnItsWheelsWithoutAJolt) {
  loadOn(0);
  startBraked();
  const float onWheels = carrier().position().y;
  setUp();
  // Until its wheels take it, it comes down with the jacks: never dropping below where
  // they hold it by more than a step's fall, never thrown above it.
  const float high = carrier().position().y, jack0 = corner(0).jack->localPosition().y;
  float below = 0, above = 0;
  controls().setScriptAxis("VertiPatas", 1);
  for (int i = 0; i < 240; ++i) {
    step();
    if (wheelsOnTheGround() > 0) continue;
    const float held = high - (corner(0).jack->localPosition().y - jack0);
    below = std::max(below, held - carrier().position().y);
    above = std::max(above, carrier().position().y - held);
  }
  controls().setScriptAxis("VertiPatas", 0);
  simulate(2.0f);
  std::printf("jacks up: at most %.4f m below the jacks, %.4f m above\n", below, above);
  EXPECT_LT(below, 0.015f);
  EXPECT_LT(above, 0.005f);
  EXPECT_EQ(wheelsOnTheGround(), 6);
  EXPECT_NEAR(carrier().position().y, onWheels, 0.01f);
}

// A minute of slewing with a 2 t load hanging from the boom head on a 3 m rope.
TEST_F(CarrierOnJacks, NoCreepOrRockingWhileTheCraneSlewsALoad) {
  loadOn(0);
  startBraked();
  setUp();
  controls().setScriptButton("CabinaUp", true);
  simulate(3.0f);
  controls().setScriptButton("CabinaUp", false);
  tap("ButtonHook");  // the hook off its rest: the boom may move
  ASSERT_TRUE(crane().hookReleased());
  axis("OutBrazo", 1, 15.0f);  // 30 degrees up
  Object* head = object("Carrier/Crane/BoomPivot/BoomBase/Section1/Section2/Section3/Section4/BoomHead/HookPoint");
  Object* load = scene().createObject("Load");
  load->setPosition(head->position() - Vec3(0, 3.5f, 0));
  load->addComponent<PhysicsBody>()->mass = 2000;
  load->addComponent<BoxCollider>()->size = Vec3(1.2f);
  auto* rope = load->addComponent<ConfigurableJoint>();
  rope->connectedBody = &body();
  rope->autoConfigureConnectedAnchor = false;
  rope->anchor = Vec3(0, 0.6f, 0);
  rope->yMotion = JointMotion::Limited;
  rope->linearLimit.limit = 2.9f;
  auto hang = [&] {  // the rope runs from the boom head wherever it is
    const Quat toCarrier = glm::inverse(carrier().rotation());
    rope->connectedAnchor = toCarrier * (head->position() - carrier().position());
  };
  hang();
  simulate(2.0f);
  const Vec3 at = carrier().position();
  const float level = tiltDegrees(carrier().rotation());
  float rocking = 0;
  controls().setScriptAxis("HorCrane", 1);
  for (int i = 0; i < 3600; ++i) {
    hang();
    step();
    rocking = std::max(rocking, std::abs(tiltDegrees(carrier().rotation()) - level));
  }
  controls().setScriptAxis("HorCrane", 0);
  const float crept = glm::length(carrier().position() - at);
  std::printf("a minute of slewing with 2 t on the hook: crept %.4f m, rocked %.3f degrees\n", crept, rocking);
  EXPECT_LT(crept, 0.015f);  // the swinging loads shuffle it by millimetres, to and fro
  EXPECT_LT(rocking, 0.2f);
  EXPECT_EQ(wheelsOnTheGround(), 0);
}

}  // namespace
}  // namespace halvaro::test
