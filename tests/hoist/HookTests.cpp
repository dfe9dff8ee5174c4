// The hook and hoist: release and stow, paying out and hauling in, the anchor drift, the
// marker and target rays, and the load-turn keys.
#include <cmath>

#include "tests/hoist/HoistScene.h"

namespace halvaro::test {
namespace {

using HookScene = HoistScene;

TEST_F(HookScene, ReleaseMakesAHangingBodyAndStowingTakesItBackKeepingTheCable) {
  tap("ButtonHook");
  EXPECT_TRUE(hook().onHook_Bool) << "refused while the crane is off";
  EXPECT_FALSE(hookObject().getComponent<PhysicsBody>());

  released();
  ASSERT_FALSE(hook().onHook_Bool);
  auto* body = hookObject().getComponent<PhysicsBody>();
  auto* joint = hookObject().getComponent<ConfigurableJoint>();
  auto* force = hookObject().getComponent<ConstantForce>();
  ASSERT_TRUE(body && joint && force);
  EXPECT_FLOAT_EQ(body->mass, 20);
  EXPECT_FLOAT_EQ(body->drag, 1.1f);
  EXPECT_EQ(force->force, Vec3(0, -0.01f, 0));
  EXPECT_EQ(joint->connectedBody.get(), hook().rigArrow.get());
  EXPECT_EQ(joint->connectedAnchor, Vec3(0, -0.5f, 0.06f));
  EXPECT_EQ(joint->yMotion, JointMotion::Limited);
  EXPECT_EQ(joint->angularYMotion, JointMotion::Locked);
  EXPECT_EQ(joint->angularXMotion, JointMotion::Free);
  EXPECT_TRUE(hook().PanelPluma->activeSelf());
  EXPECT_FALSE(hook().PanelPatas->activeSelf());
  EXPECT_TRUE(hook().decalPoint->activeSelf());
  simulate(1.0f);
  const Vec3 head = hook().rigArrow->object().transformPoint(Vec3(0, -0.5f, 0.06f));
  EXPECT_NEAR(glm::length(head - hookObject().transformPoint(Vec3(0, 2.39f, 0))), 0, 0.05f)
      << "with no cable out the joint's anchor meets the head";

  axis("VertSuvBaja", -1, 0.4f);
  const float paidOut = hook().limitHookG;
  EXPECT_NEAR(paidOut, hook().speedHook * 0.4f, 0.02f);

  // Stowing waits for the travel position: slew centred, boom down, boom retracted.
  struct Away {
    const char* what;
    const char* axis;
    float out, back;  // seconds (the boom stops at its ends)
  };
  for (Away a : {Away{"slewed", "HorCrane", 0.5f, 0.5f}, Away{"boom up", "OutBrazo", 0.5f, 0.6f},
                 Away{"boom out", "HorEnSal", 1.0f, 1.2f}}) {
    axis(a.axis, 1, a.out);
    tap("ButtonHook");
    EXPECT_FALSE(hook().onHook_Bool) << a.what;
    axis(a.axis, -1, a.back);
  }
  ZKTCompactCrane& c = crane();
  ASSERT_EQ(c.displayRot->text, "CENTER");
  ASSERT_EQ(c.displayArrow, 0);
  ASSERT_EQ(c.disArrowInt, 0);
  tap("ButtonHook");
  EXPECT_TRUE(hook().onHook_Bool);
  EXPECT_FALSE(hookObject().getComponent<PhysicsBody>());
  EXPECT_FALSE(hookObject().getComponent<ConfigurableJoint>());
  EXPECT_FALSE(hookObject().getComponent<ConstantForce>());
  EXPECT_NEAR(glm::length(hookObject().position() - hook().startPointHook->position()), 0, 1e-4f);
  EXPECT_FALSE(hook().decalPoint->activeSelf());
  EXPECT_FALSE(hook().PanelPluma->activeSelf());
  EXPECT_TRUE(hook().PanelPatas->activeSelf());
  EXPECT_FLOAT_EQ(hook().limitHookG, paidOut) << "stowing keeps the cable paid out";

  tap("ButtonHook");
  ASSERT_FALSE(hook().onHook_Bool);
  EXPECT_FLOAT_EQ(hookObject().getComponent<ConfigurableJoint>()->linearLimit.limit, paidOut)
      << "released again, the hook falls back to its old depth";
  EXPECT_FLOAT_EQ(hook().anchorHook, 2.39f);
}

// Each rope's polyline is found again once its object's components change: a new one in
// place of the old is drawn from the next frame.
TEST_F(HookScene, ARopesPolylineReplacedMidPlayIsTheOneItDraws) {
  ZKTCompactCable& cable = *scene().findComponent<ZKTCompactCable>();
  step();
  Object& end = *cable.lineHook2;
  ASSERT_EQ(end.getComponent<LineRenderer>()->positionCount(), 2);
  end.getComponent<LineRenderer>()->destroy();
  auto* fresh = end.addComponent<LineRenderer>();
  step();
  step();
  ASSERT_EQ(fresh->positionCount(), 2);
  EXPECT_LT(glm::distance(fresh->positions[1], cable.lineArrow2->position()), 1e-3f);
  EXPECT_FLOAT_EQ(fresh->startWidth, ZKTCompactCable::kWidthFall);
}

TEST_F(HookScene, LoweringStopsOnAnyContactAndRaisingStopsAtZero) {
  released();
  ASSERT_TRUE(hook().hookOnCollision);
  // Boom at rest, the released hook hangs just over the ground: paying out sets it down.
  controls().setScriptAxis("VertSuvBaja", -1);
  simulate(3.0f);
  EXPECT_FALSE(hook().hookOnCollision) << "the hook rests on the ground";
  const float onGround = hook().limitHookG;
  simulate(1.0f);
  EXPECT_FLOAT_EQ(hook().limitHookG, onGround) << "no more cable while it touches";
  EXPECT_FALSE(crane().rotCable2_Bool);

  // One flag, not a count: the end of any contact allows lowering again.
  Collision other;
  hook().onContactBegin(other);
  hook().onContactEnd(other);
  EXPECT_TRUE(hook().hookOnCollision);
  hook().onContactBegin(other);
  EXPECT_FALSE(hook().hookOnCollision);

  // Raising goes on from the ground, and its last step may end just below 0.
  controls().setScriptAxis("VertSuvBaja", 1);
  simulate(onGround / hook().speedHook + 0.5f);
  controls().setScriptAxis("VertSuvBaja", 0);
  EXPECT_LE(hook().limitHookG, 0);
  EXPECT_GT(hook().limitHookG, -hook().speedHook * kDt - 1e-5f);
  const float last = hook().limitHookG;
  axis("VertSuvBaja", 1, 0.5f);
  EXPECT_FLOAT_EQ(hook().limitHookG, last) << "raising stays refused";
}

TEST_F(HookScene, TheHoistTurnsTheDrumOnlyWhileTheCarrierIsActive) {
  released();
  Object& drum = *hook().rotCable2;
  const Quat before = drum.localRotation();
  controls().setScriptAxis("VertSuvBaja", -1);
  step();
  EXPECT_TRUE(crane().rotCable2_Bool);
  EXPECT_GT(std::abs(glm::angle(drum.localRotation() * glm::inverse(before))), 0.01f);
  controls().setScriptAxis("VertSuvBaja", 0);
  step();
  EXPECT_FALSE(crane().rotCable2_Bool);

  // With the carrier's panel off the hoist does nothing at all, the drum flag included.
  crane().rotCable2_Bool = true;
  menu().canvasCompact->setEnabled(false);
  const float limit = hook().limitHookG;
  axis("VertSuvBaja", -1, 0.5f);
  EXPECT_FLOAT_EQ(hook().limitHookG, limit);
  EXPECT_TRUE(crane().rotCable2_Bool);
}

TEST_F(HookScene, TheAnchorDriftsTo133OnceTheBoomIsRaised) {
  released();
  simulate(1.0f);
  EXPECT_FLOAT_EQ(hook().anchorHook, 2.39f) << "no drift with the boom at rest";
  axis("OutBrazo", 1, 0.5f);
  const float early = hook().anchorHook;
  EXPECT_LT(early, 2.39f);
  EXPECT_GT(early, 2.39f - 0.6f * 0.5f - 0.02f);
  simulate(3.0f);
  EXPECT_LE(hook().anchorHook, 1.33f);
  EXPECT_GT(hook().anchorHook, 1.33f - 0.6f * kDt - 1e-5f);
  EXPECT_FLOAT_EQ(hookObject().getComponent<ConfigurableJoint>()->anchor.y, hook().anchorHook);
}

TEST_F(HookScene, TheMarkerLiesUnderTheHookAndKeepsItsPlaceOnAMiss) {
  raised(5.0f);
  const Vec3 p = hook().pointLineHook->position();
  const Vec3 mark = hook().decalPoint->position();
  EXPECT_NEAR(mark.x, p.x, 0.01f);
  EXPECT_NEAR(mark.z, p.z, 0.01f);
  EXPECT_NEAR(mark.y, 0.01f, 0.005f) << "on the ground, 1 cm up its normal";
  EXPECT_NEAR(glm::dot(hook().decalPoint->forward(), Vec3(0, -1, 0)), 1, 1e-4f) << "facing into the ground";
  Object& decal = *hook().decalPoint->child(0);
  EXPECT_NEAR(glm::dot(decal.up(), Vec3(0, 1, 0)), 1, 1e-4f) << "the decal itself lies flat";

  // Nothing below that the ray sees (the ground put on the hanging load's layer): the
  // marker stays put while the hook slews away.
  scene().find("Ground")->setLayer(8);
  step();  // the physics takes the new layer in at its next step
  const Vec3 last = hook().decalPoint->localPosition();  // it rides on the carrier
  axis("HorCrane", -1, 1.0f);
  EXPECT_GT(glm::length(hook().pointLineHook->position() - p), 1);
  EXPECT_EQ(hook().decalPoint->localPosition(), last);
}

TEST_F(HookScene, TheTargetRayNamesAFreeLoadWithinReachAndLightsTheLamp) {
  raised(5.0f);
  EXPECT_FALSE(hook().nameSupportPaltform.has_value());
  EXPECT_FALSE(hook().connectedIm->enabled());
  placeUnderHook("Crate");
  ASSERT_TRUE(hook().hitSupportPlatform);
  EXPECT_EQ(hook().nameSupportPaltform, std::optional<std::string>("Crate"));
  EXPECT_TRUE(hook().connectedIm->enabled());
  EXPECT_NEAR(hook().hitSupportPlatform->distance, hook().pointLineHook->position().y - load("Crate").position().y,
              0.01f);

  // The cable paid out past 3.6 m of reach... the crate's top drops out of it.
  load("Crate").setPosition(load("Crate").position() + Vec3(3, 0, 0));
  simulate(0.2f);
  EXPECT_FALSE(hook().nameSupportPaltform.has_value());
  EXPECT_FALSE(hook().connectedIm->enabled());
}

TEST_F(HookScene, ALoadTurnLastsUntilAKeyIsReleasedAndNeedsTheChord) {
  raised(5.0f);
  axis("VertSuvBaja", -1, 1.0f);
  placeUnderHook("Crate");
  tap("Conexion");
  ASSERT_FALSE(cargo("Crate").connectedS_Bool);
  auto* hinge = load("Crate").getComponent<HingeJoint>();
  ASSERT_TRUE(hinge);
  axis("VertSuvBaja", 1, 2.0f);  // lifted clear of the ground
  struct Case {
    const char* what;
    const char* turn;
    bool chord;
    float motor;
  };
  for (Case k : {Case{"comma alone", "Comma", false, 0}, Case{"alt+comma", "Comma", true, 30},
                 Case{"alt+period", "Period", true, -30}}) {
    key("LeftAlt", k.chord);
    key(k.turn, true);
    simulate(0.5f);
    EXPECT_EQ(hook().rotPlatformBool, k.motor != 0) << k.what;
    EXPECT_EQ(hinge->useMotor, k.motor != 0) << k.what;
    if (k.motor != 0) {
      EXPECT_FLOAT_EQ(hinge->motor.targetVelocity, k.motor) << k.what;
      EXPECT_FLOAT_EQ(hinge->motor.force, hook().speedRot) << k.what;
      EXPECT_GT(std::abs(hinge->velocity()), 5) << k.what << ": the load turns";
    }
    key(k.turn, false);
    key("LeftAlt", false);
    simulate(0.1f);
    EXPECT_FALSE(hook().rotPlatformBool) << k.what;
    EXPECT_FALSE(hinge->useMotor) << k.what;
  }
}

// The released hook swings about the boom head's rope point as a pendulum of its length,
// slowed by its drag of 1.1 a second: 2 pi / sqrt(g / L - (1.1 / 2)^2).
TEST_F(HookScene, TheReleasedHookSwingsWithThePeriodOfItsRopeLength) {
  raised(16.0f);
  auto* body = hookObject().getComponent<PhysicsBody>();
  for (float payOut : {1.0f, 3.0f}) {
    axis("VertSuvBaja", -1, payOut / hook().speedHook);
    simulate(3.0f);
    const Vec3 pivot = hook().rigArrow->object().transformPoint(Vec3(0, -0.5f, 0.06f));
    const float length = glm::length(body->worldCenterOfMass() - pivot);
    body->setVelocity(Vec3(0.5f, 0, 0));
    std::vector<double> turns;  // times the swing turns back towards -x
    double previous = 0;
    for (int i = 0; i < 60 * 12; ++i) {
      step();
      const double v = body->velocity().x;
      if (i > 0 && previous > 0 && v <= 0) turns.push_back((i - 1 + previous / (previous - v)) * kDt);
      previous = v;
    }
    ASSERT_GE(turns.size(), 2u) << "rope " << length << " m";
    const double period = (turns.back() - turns.front()) / (turns.size() - 1);
    const double g = 9.81, drag = body->drag;
    const double free = 2 * 3.14159265358979 * std::sqrt(length / g);
    const double damped = 2 * 3.14159265358979 / std::sqrt(g / length - drag * drag / 4);
    std::printf("hook on %.2f m of rope: period %.3f s; damped pendulum %.3f s, 2 pi sqrt(L/g) %.3f s\n", length,
                period, damped, free);
    EXPECT_NEAR(period, damped, 0.03 * damped) << "rope " << length << " m";
  }
}

}  // namespace
}  // namespace halvaro::test
