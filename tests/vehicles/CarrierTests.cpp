/*
 * Drives the six-wheeled carrier with scripted axes, buttons and keys, then reads back its wheel
 * torques, steering, lamps and speed readout. The tests first call startCarrier(), which lets one
 * second pass for the start sequence, and an input they set stays in force until it is set again.
 * Expected torques and angles come from the component's own fields rather than from fixed numbers.
 */
#include "DriveScene.h"

namespace halvaro::test {

TEST_F(DriveScene, CarrierSteersAxlesOneAndTwoAndCounterSteersAxleThree) {
  startCarrier();
  ZKTCompactCar& c = carrier();
  controls().setScriptAxis("HoriManejo", 1);
  step();
  for (auto* w : {&c.wColL1, &c.wColL2, &c.wColR1, &c.wColR2}) EXPECT_FLOAT_EQ((*w)->steerAngle, c.steerFor);
  EXPECT_FLOAT_EQ(c.wColL3->steerAngle, -c.steerBack);
  EXPECT_FLOAT_EQ(c.wColR3->steerAngle, -c.steerBack);
}

TEST_F(DriveScene, CarrierSportTorqueGoesToAllSixWheelsFromTheFrameAfterThePressToTheFrameAfterTheRelease) {
  startCarrier();
  ZKTCompactCar& c = carrier();
  // With equal torques the normal and sport phases below could not be told apart.
  ASSERT_NE(c.spotrMotor, c.motor);
  const auto torques = [&](float expect, const char* when) {
    for (auto* w : {&c.wColL1, &c.wColL2, &c.wColL3, &c.wColR1, &c.wColR2, &c.wColR3})
      EXPECT_FLOAT_EQ((*w)->motorTorque, expect) << when;
  };
  controls().setScriptAxis("VertiManejo", 0.5f);
  step();
  torques(0.5f * c.motor, "normal");
  key("LeftShift", true);
  step();
  torques(0.5f * c.motor, "the press frame still drives normally");
  // The flag runs opposite to the key: false while sport is held, true once released. It has
  // already flipped in this frame, while the torque follows a frame later.
  EXPECT_FALSE(c.spotrMotor_Bool);
  step(10);
  torques(0.5f * c.spotrMotor, "sport while held");
  key("LeftShift", false);
  step();
  torques(0.5f * c.spotrMotor, "the release frame still drives in sport");
  EXPECT_TRUE(c.spotrMotor_Bool);
  step();
  torques(0.5f * c.motor, "normal again");
}

TEST_F(DriveScene, CarrierBrakeIsAllOrNothingWhateverTheThrottle) {
  startCarrier();
  ZKTCompactCar& c = carrier();
  for (float throttle : {1.0f, 0.0f, -1.0f}) {
    controls().setScriptAxis("VertiManejo", throttle);
    controls().setScriptButton("freno", true);
    step();
    // One wheel from each axle, taken from both sides, stands for the six.
    for (auto* w : {&c.wColL1, &c.wColR2, &c.wColL3}) EXPECT_FLOAT_EQ((*w)->brakeTorque, c.maxBrace) << throttle;
    EXPECT_TRUE(c.brakeLightL->enabled());
    EXPECT_FALSE(c.bracKey_Bool);
    controls().setScriptButton("freno", false);
    step();
    for (auto* w : {&c.wColL1, &c.wColR2, &c.wColL3}) EXPECT_FLOAT_EQ((*w)->brakeTorque, 0) << throttle;
    EXPECT_TRUE(c.bracKey_Bool);
  }
}

TEST_F(DriveScene, UnpoweredCarrierKeepsItsLastWheelValuesAndItsReadout) {
  startCarrier();
  ZKTCompactCar& c = carrier();
  controls().setScriptAxis("VertiManejo", 1);
  controls().setScriptAxis("HoriManejo", 0.5f);
  simulate(3);
  c.powerCarBool = false;
  // The new inputs all contradict those held before, so a single one getting through would change
  // a torque, angle or brake checked below.
  controls().setScriptAxis("VertiManejo", -1);
  controls().setScriptAxis("HoriManejo", -1);
  controls().setScriptButton("freno", true);
  Object& visual = *c.wTransL1;
  Vec3 visualBefore = visual.localPosition();
  step(10);
  EXPECT_FLOAT_EQ(c.wColL1->motorTorque, c.motor) << "the last torque stays";
  EXPECT_FLOAT_EQ(c.wColL1->steerAngle, 0.5f * c.steerFor);
  EXPECT_FLOAT_EQ(c.wColL1->brakeTorque, 0);
  EXPECT_EQ(visual.localPosition(), visualBefore) << "the wheel visuals stop following";
  EXPECT_EQ(c.speedCraneText->text, std::to_string(speedKmh(c.rigCrane->velocity()))) << "the readout goes on";
  // A carrier at rest would let the comparison above pass with a readout frozen at 0.
  EXPECT_NE(c.speedCraneText->text, "0");
}

TEST_F(DriveScene, CarrierReachesAndHoldsItsSpeedCapOnFlatGround) {
  startCarrier();
  ZKTCompactCar& c = carrier();
  controls().setScriptAxis("VertiManejo", 1);
  float top = 0;
  for (int i = 0; i < 60 * 20; ++i) {
    step();
    top = std::max(top, glm::length(c.rigCrane->velocity()));
    // maxMotor is a speed here, in metres per second, not a torque. The cap is checked after every
    // step, with 0.05 of slack.
    ASSERT_LE(glm::length(c.rigCrane->velocity()), c.maxMotor + 0.05f);
  }
  EXPECT_GT(top, c.maxMotor * 0.95f);
}

// The carrier's lamp keys toggle as the truck's do, but for the carrier's own lamps:
// both headlights, their indicator and the glass's glow; the turn signals blink.
TEST_F(DriveScene, CarrierHeadlightsAndTurnSignalsToggleOnTheirKeys) {
  startCarrier();
  ZKTCompactCar& c = carrier();
  // The release needs a frame of its own, or a second press of the same key would look like one
  // long hold.
  auto press = [&](const char* k) {
    key(k, true);
    step();
    key(k, false);
    step();
  };
  press("L");
  EXPECT_TRUE(c.headlightsFL->enabled() && c.headlightsFR->enabled());
  EXPECT_EQ(c.lightIm->color, (Color32{72, 255, 76, 245}));
  EXPECT_TRUE(c.matLight->IsKeywordEnabled("_EMISSION"));
  press("L");
  EXPECT_FALSE(c.headlightsFL->enabled() || c.headlightsFR->enabled());
  EXPECT_EQ(c.lightIm->color, (Color32{255, 255, 255, 245}));
  EXPECT_FALSE(c.matLight->IsKeywordEnabled("_EMISSION"));

  press("K");
  EXPECT_FALSE(c.trunSignal[0]->enabled()) << "dark for the first 0.3 s";
  // The press took two frames, about 0.03 s, so this ends near 0.33 s, just after the lamps come
  // on.
  simulate(0.3f);
  EXPECT_TRUE(c.trunSignal[0]->enabled()) << "on from 0.3 s";
  EXPECT_EQ(c.trunSignalIm->color, (Color32{72, 255, 76, 245}));
  press("K");
  EXPECT_FALSE(c.trunSignal[0]->enabled()) << "a second press switches them off at once";
  EXPECT_EQ(c.trunSignalIm->color, (Color32{255, 255, 255, 245}));
  // A sequence left running would light the lamps again at its next turn.
  EXPECT_EQ(c.runningSequences("TrunSignalIE"), 0);
}

}  // namespace halvaro::test
