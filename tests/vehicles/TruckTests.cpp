/*
 * Exercises the tractor's controller: drive and sport torque, speed cap, steering, braking, ride
 * height and lights. The tests start the truck, set an input, step, and compare the wheel
 * colliders and lamps with the controller's own tuning fields. Much of what they pin down is order
 * between frames, which is why some checks follow one step and others a second. Three braking
 * rules write the same brake torques: the button, backward throttle while rolling forwards, and
 * the idle brakes at zero throttle.
 */
#include "DriveScene.h"

namespace halvaro::test {

namespace {
float brakeOf(const Ref<WheelCollider>& w) { return w->brakeTorque; }
}

TEST_F(DriveScene, TruckSportTorqueLastsFromTheFrameAfterThePressToTheFrameAfterTheRelease) {
  startTruck();
  ZKTTruckController& t = truck();
  controls().setScriptAxis("VertiManejoTr", 1);
  step();
  EXPECT_FLOAT_EQ(t.wheelColBL1->motorTorque, t.motor);
  key("LeftShift", true);
  step();
  EXPECT_FLOAT_EQ(t.wheelColBL1->motorTorque, t.motor) << "the press frame still drives normally";
  step();
  for (auto* w : {&t.wheelColBL1, &t.wheelColBL2, &t.wheelColBR1, &t.wheelColBR2})
    EXPECT_FLOAT_EQ((*w)->motorTorque, t.spotrMotor);
  EXPECT_FLOAT_EQ(t.wheelColFL->motorTorque, 0) << "the front wheels are never driven";
  key("LeftShift", false);
  step();
  EXPECT_FLOAT_EQ(t.wheelColBL1->motorTorque, t.spotrMotor);
  step();
  EXPECT_FLOAT_EQ(t.wheelColBL1->motorTorque, t.motor);
}

TEST_F(DriveScene, TruckSpeedIsCappedAtTheEndOfEveryDriveStepEvenFalling) {
  startTruck();
  ZKTTruckController& t = truck();
  // The cap holds for the whole velocity vector, vertical part included: (25, -25, 25) has a
  // length of about 43.3.
  for (Vec3 v : {Vec3(0, 0, 40), Vec3(0, -60, 0), Vec3(25, -25, 25)}) {
    t.trucRig->setVelocity(v);
    step();
    EXPECT_LE(glm::length(t.trucRig->velocity()), t.maxMotor + 1e-3f) << toString(v);
  }
}

TEST_F(DriveScene, TruckSteersItsFrontAxleOnly) {
  startTruck();
  controls().setScriptAxis("HoriManejoTr", 1);
  step();
  ZKTTruckController& t = truck();
  EXPECT_FLOAT_EQ(t.wheelColFL->steerAngle, t.steer);
  EXPECT_FLOAT_EQ(t.wheelColFR->steerAngle, t.steer);
  EXPECT_FLOAT_EQ(t.wheelColBR2->steerAngle, 0);
  controls().setScriptAxis("HoriManejoTr", -0.5f);
  step();
  EXPECT_FLOAT_EQ(t.wheelColFL->steerAngle, -0.5f * t.steer);
}

TEST_F(DriveScene, TruckStickBrakesRollingForwardsAndTheLatchThenReverses) {
  startTruck();
  ZKTTruckController& t = truck();
  controls().setScriptAxis("VertiManejoTr", 1);
  simulate(3);
  ASSERT_GT(t.wheelColBR2->rpm(), 5);
  controls().setScriptAxis("VertiManejoTr", -0.5f);
  step();
  EXPECT_FALSE(t.revers_Bool) << "rolling forwards, the latch stays off";
  EXPECT_FLOAT_EQ(brakeOf(t.wheelColFL), 0.5f * t.brace);
  // The rear wheels get the front's brake divided by 1.8: at half throttle 0.5 of brace in front,
  // about 0.28 behind.
  EXPECT_FLOAT_EQ(brakeOf(t.wheelColBL1), 0.5f * t.brace / 1.8f);
  // Reverse torque is applied together with the brakes, not after them.
  EXPECT_FLOAT_EQ(t.wheelColBL1->motorTorque, -0.5f * t.motor);
  // Slowed below 5 rpm, the latch turns on; from then backward throttle drives backwards.
  int frames = 0;
  while (!t.revers_Bool && frames++ < 600) step();
  // The wait gives up after 600 frames, so the latch is confirmed before the reverse phase relies
  // on it.
  ASSERT_TRUE(t.revers_Bool);
  // The frame that turned the latch on may still have braked; the next one must not.
  step();
  EXPECT_FLOAT_EQ(brakeOf(t.wheelColFL), 0) << "latched: backward throttle does not brake";
  simulate(2);
  EXPECT_LT(t.wheelColBR2->rpm(), -5) << "reversing";
  EXPECT_TRUE(t.revers_Bool) << "the latch holds while reversing";
  controls().setScriptAxis("VertiManejoTr", 0.3f);
  step();
  EXPECT_FALSE(t.revers_Bool) << "forward throttle clears the latch";
}

TEST_F(DriveScene, TruckIdleBrakesHoldAtRestCoastAboveSixRpmAndLeaveTheBandBetween) {
  startTruck();
  ZKTTruckController& t = truck();
  step();
  EXPECT_FLOAT_EQ(brakeOf(t.wheelColBL1), t.T) << "standing: holding brake";
  EXPECT_FLOAT_EQ(brakeOf(t.wheelColFL), 0) << "never the front wheels";
  controls().setScriptAxis("VertiManejoTr", 1);
  simulate(2);
  controls().setScriptAxis("VertiManejoTr", 0);
  step();
  // Speed is read at the front left wheel, the brake at a rear one, because the idle brakes act on
  // the rear wheels.
  ASSERT_GT(t.wheelColFL->rpm(), 6);
  EXPECT_FLOAT_EQ(brakeOf(t.wheelColBR2), t.M) << "rolling: coasting brake";
  // Between 0.5 and 6 rpm the idle brakes write nothing, so no brake acts.
  for (int frames = 0; t.wheelColFL->rpm() > 6 && frames < 1800; ++frames) step();
  ASSERT_LE(t.wheelColFL->rpm(), 6) << "coasting, the truck slows below 6 rpm within 30 s (it takes ~14 s)";
  // The lower bound keeps out the case where the truck has slowed so far that the holding brake
  // applies.
  ASSERT_GE(t.wheelColFL->rpm(), 0.5f);
  EXPECT_FLOAT_EQ(brakeOf(t.wheelColBR2), 0);
  EXPECT_FLOAT_EQ(brakeOf(t.wheelColFL), 0);
}

TEST_F(DriveScene, TruckIdleBrakesRestWhileTheBrakeLightsAreOn) {
  // A touch of backward throttle while rolling forwards puts the brake lights on, and
  // they stay on when the throttle returns to 0: rolling on past 6 rpm, no coasting brake.
  startTruck();
  ZKTTruckController& t = truck();
  controls().setScriptAxis("VertiManejoTr", 1);
  simulate(2);
  controls().setScriptAxis("VertiManejoTr", -1);
  step(2);
  ASSERT_TRUE(t.braceBL->enabled()) << "backward throttle while rolling forwards";
  controls().setScriptAxis("VertiManejoTr", 0);
  // Checked one frame after the throttle returns and again 30 frames later, to tell a lasting
  // state from a one-frame delay.
  for (int frames : {1, 30}) {
    step(frames);
    ASSERT_TRUE(t.braceBL->enabled()) << "the lights stay on with the throttle at rest";
    // In the band below 6 rpm the brake would be 0 anyway and the next check would prove nothing.
    ASSERT_GT(t.wheelColFL->rpm(), 6);
    for (auto* w : {&t.wheelColBL1, &t.wheelColBL2, &t.wheelColBR1, &t.wheelColBR2}) EXPECT_FLOAT_EQ(brakeOf(*w), 0);
  }
  // A tap of the brake button puts the lights out; from the next frame the idle brakes act.
  controls().setScriptButton("frenoTr", true);
  step();
  controls().setScriptButton("frenoTr", false);
  step();
  ASSERT_FALSE(t.braceBL->enabled());
  step();
  const float rpm = t.wheelColFL->rpm();
  // Picks the value by speed: 20 rpm gives the coasting brake, 0.2 the holding brake, and 3 gives
  // 0, which the next line rejects because idle brakes that did nothing would pass as well.
  const float expect = rpm > 6 ? t.M : rpm < 0.5f ? t.T : 0;
  ASSERT_NE(expect, 0) << "rpm " << rpm << " sits in the band where idle brakes write nothing";
  EXPECT_FLOAT_EQ(brakeOf(t.wheelColBR2), expect) << "lights off at " << rpm << " rpm";
}

TEST_F(DriveScene, TruckBrakeButtonBrakesAllOnPressAndReleasesTheRearFirst) {
  startTruck();
  ZKTTruckController& t = truck();
  controls().setScriptAxis("VertiManejoTr", 0.4f);  // throttle on: no idle brakes
  step();
  controls().setScriptButton("frenoTr", true);
  step();
  for (auto* w : {&t.wheelColFL, &t.wheelColFR, &t.wheelColBL1, &t.wheelColBR2}) EXPECT_FLOAT_EQ(brakeOf(*w), t.maxBrace);
  EXPECT_TRUE(t.braceBL->enabled());
  EXPECT_EQ(t.brakeIm->color, (Color32{255, 64, 64, 245}));
  // The flag is inverted: false while the button is held, true again after the release.
  EXPECT_FALSE(t.bracKeye_Bool);
  step(5);
  EXPECT_FLOAT_EQ(brakeOf(t.wheelColFL), t.maxBrace) << "held: the brakes stay on";
  controls().setScriptButton("frenoTr", false);
  step();
  EXPECT_FLOAT_EQ(brakeOf(t.wheelColBL1), 0);
  EXPECT_FLOAT_EQ(brakeOf(t.wheelColFL), t.maxBrace) << "the front wheels a frame later";
  EXPECT_FALSE(t.braceBL->enabled());
  EXPECT_TRUE(t.bracKeye_Bool);
  step();
  EXPECT_FLOAT_EQ(brakeOf(t.wheelColFL), 0);
}

// Headless runs open no sound device, so what is checked of the sound is the clip the
// controller gives the ride-height source; that it sounds is the audio tests' part.
TEST_F(DriveScene, TruckRideHeightStopsAtItsBoundsWithItsSounds) {
  startTruck();
  ZKTTruckController& t = truck();
  float start = t.wheelColBR2->center.y;
  ASSERT_EQ(t.wheelUpSound->clip.name(), "") << "the source starts without a clip of its own";
  key("PageUp", true);
  step();
  // A lower centre lets the wheel hang further below the body, which pushes the chassis up.
  EXPECT_LT(t.wheelColBR2->center.y, start) << "the raise key lowers the suspension centres";
  EXPECT_TRUE(t.wheelUpTruck_Bool);
  EXPECT_EQ(t.wheelUpSound->clip.name(), "ride_motor") << "the press starts the ride-height motor sound";
  simulate(3);
  // maxminWheelUp is the moving height value, and it shrinks as the chassis rises, so the top
  // bound is the field named minWheelUp.
  EXPECT_FLOAT_EQ(t.maxminWheelUp, t.minWheelUp) << "held at the top bound";
  // The centre moves by speedWheelUp * kDt a frame, so it may pass the bound by one such step
  // before the motion stops.
  EXPECT_GE(t.wheelColFL->center.y, t.minWheelUp - t.speedWheelUp * kDt) << "within one step past the bound";
  EXPECT_FLOAT_EQ(t.wheelColFL->center.y, t.wheelColBR2->center.y) << "all six together";
  key("PageUp", false);
  step();
  key("PageDown", true);
  simulate(0.5f);
  EXPECT_FALSE(t.wheelUpTruck_Bool);
  EXPECT_GT(t.maxminWheelUp, t.minWheelUp);
}

TEST_F(DriveScene, TruckLightRulesFollowThrottleAndWheelDirection) {
  startTruck();
  ZKTTruckController& t = truck();
  // Forwards with backward throttle: brake lights on, reversing off.
  controls().setScriptAxis("VertiManejoTr", 1);
  simulate(2);
  controls().setScriptAxis("VertiManejoTr", -1);
  // A single step: the truck still rolls forwards, so the backward throttle counts as braking.
  step();
  EXPECT_TRUE(t.braceBL->enabled());
  EXPECT_FALSE(t.reversBL->enabled());
  // Stopped and reversing on backward throttle: reversing on, brake lights off.
  simulate(4);
  // Negative means the wheels turn backwards; four seconds have to be enough to stop and reverse.
  ASSERT_LT(t.checkRevers_int, 0);
  EXPECT_TRUE(t.reversBR->enabled());
  EXPECT_FALSE(t.braceBR->enabled());
  // Forward throttle while still rolling backwards: the reversing lights keep their state.
  controls().setScriptAxis("VertiManejoTr", 1);
  step();
  ASSERT_LT(t.checkRevers_int, 0) << "one frame later it still rolls backwards";
  EXPECT_TRUE(t.reversBR->enabled());
}

TEST_F(DriveScene, HeadlightsToggleTwiceAndTurnSignalsBlinkOnTheirTiming) {
  startTruck();
  ZKTTruckController& t = truck();
  key("L", true);
  step();
  key("L", false);
  step();
  EXPECT_TRUE(t.headlights[0]->enabled());
  EXPECT_EQ(t.lightIm->color, (Color32{72, 255, 76, 245}));
  EXPECT_FALSE(t.headlightsKey_Bool);
  key("L", true);
  step();
  key("L", false);
  EXPECT_FALSE(t.headlights[1]->enabled());
  EXPECT_EQ(t.lightIm->color, (Color32{255, 255, 255, 245}));
  EXPECT_TRUE(t.headlightsKey_Bool);

  key("K", true);
  step();  // the press frame starts the sequence: dark for 0.3 s
  key("K", false);
  // Times from the press frame: about 0.27 s here, dark; then 0.37 lit, 0.67 dark and 0.97 lit, so
  // each reading falls inside a 0.3 s phase and not on its edge.
  simulate(0.25f);
  EXPECT_FALSE(t.trunSignal[0]->enabled());
  simulate(0.1f);
  EXPECT_TRUE(t.trunSignal[0]->enabled()) << "on from 0.3 s";
  simulate(0.3f);
  EXPECT_FALSE(t.trunSignal[0]->enabled()) << "off from 0.6 s";
  simulate(0.3f);
  EXPECT_TRUE(t.trunSignal[3]->enabled()) << "on again from 0.9 s";
  key("K", true);
  step();
  // About 0.98 s in, where the blink alone would keep the lamps lit until 1.2 s, so the dark comes
  // from the press.
  EXPECT_FALSE(t.trunSignal[3]->enabled()) << "a second press switches them off at once";
  EXPECT_EQ(t.turnSignalIm->color, (Color32{255, 255, 255, 245}));
  EXPECT_EQ(t.runningSequences("TrunSignalIE"), 0);
}

}  // namespace halvaro::test
