/*
 * Moves the boom, the cabin's tilt and the cabin's slide through scripted axes, buttons and keys,
 * and compares the angles, lamp colour, panel text and transforms that come out. Every test powers
 * the crane first, by powerOn() or readyToWork(). Many steps write the crane's fields directly to
 * reach a limit quickly, then let frames run so the crane acts on them. The looping tests reload
 * the scene with SetUp() after each round, so the crane reference is taken afresh inside the loop.
 */
#include "CraneScene.h"
#include "common/Common.h"

namespace halvaro::test {

TEST_F(CraneScene, StowedHookRefusesRaisingTheBoomButNotLoweringIt) {
  ZKTCompactCrane& c = crane();
  powerOn();
  c.arrowUp_Float = 20;
  c.displayArrow = 20;
  // powerOn() leaves the hook stowed, so this half second must change neither the boom angle nor
  // its indicator.
  axis("OutBrazo", 1, 0.5f);
  EXPECT_FLOAT_EQ(c.arrowUp_Float, 20);
  EXPECT_FLOAT_EQ(c.displayArrow, 20);
  EXPECT_EQ(c.aU->color, colors::kLampRefused);
  axis("OutBrazo", -1, 1.0f);
  EXPECT_NEAR(c.arrowUp_Float, 20 - c.speedArrowUp, 0.05f);
  EXPECT_NEAR(c.displayArrow, 20 - c.speedArrowDislpay, 0.05f);
  EXPECT_EQ(c.aU->color, colors::kLampWorking);
  // Compares where the boom points, because a quaternion and its negative are the same turn. A
  // positive angle about minus X tips forward upwards.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(c.arrowUp->localRotation() * Vec3(0, 0, 1),
                                         quatAngleAxis(c.arrowUp_Float, Vec3(-1, 0, 0)) * Vec3(0, 0, 1), 1e-5f)));
}

TEST_F(CraneScene, BoomIndicatorRunsOnPastTheBoomLimitAndStaysWithinZeroTo110) {
  ZKTCompactCrane& c = crane();
  readyToWork();
  c.speedArrowUp = c.speedArrowDislpay = 40;  // the limits matter here, not the pace
  controls().setScriptAxis("OutBrazo", 1);
  while (c.arrowUp_Float < c.maxValuearrowUp) step();
  ASSERT_LT(c.displayArrow, 110) << "the scene's boom limit sits below the indicator's";
  float pitchAtLimit = car().motorSound->pitch();
  step(60);
  EXPECT_FLOAT_EQ(c.arrowUp_Float, c.maxValuearrowUp);
  EXPECT_FLOAT_EQ(c.displayArrow, 110);
  EXPECT_EQ(c.aU->color, colors::kLampWorking) << "green while pressed and allowed, also at the limit";
  EXPECT_GE(car().motorSound->pitch(), pitchAtLimit) << "the working pitch holds (it may have settled already)";
  // Both now fall at 40, but the indicator starts from 110 and the boom from its smaller maximum,
  // so the boom reaches its minimum first.
  controls().setScriptAxis("OutBrazo", -1);
  while (c.arrowUp_Float > c.minValuearrowUp) step();
  EXPECT_GT(c.displayArrow, 0) << "the indicator, further up, is still on its way down";
  step(120);
  EXPECT_FLOAT_EQ(c.displayArrow, 0);
  controls().setScriptAxis("OutBrazo", 0);
  step();
  hook().Stow();
  // The button is a toggle, so this tap switches the crane off.
  powerOn();
  EXPECT_FALSE(c.onCraneCom_Bool) << "an indicator at exactly 0 allows switching off";
}

TEST_F(CraneScene, CabinLowerLimitDependsOnWhereTheCarriageStands) {
  struct Case {
    float carriageZ, lowest;
  };
  for (Case k : {Case{2.2f, 7}, Case{2.61f, 7}, Case{2.62f, 0}, Case{3.0f, 0}}) {
    ZKTCompactCrane& c = crane();
    c.speedArrowCabin = 60;
    powerOn();
    hold("CabinaUp", 0.5f);
    EXPECT_FLOAT_EQ(c.arrow_FloatCabin, c.maxValuearrowCabin);
    Vec3 p = c.arrowCabinFor->localPosition();
    c.arrowCabinFor->setLocalPosition(Vec3(p.x, p.y, k.carriageZ));
    hold("CabinaDown", 0.5f);
    EXPECT_FLOAT_EQ(c.arrow_FloatCabin, k.lowest) << k.carriageZ;
    // The arm tilts about minus X and the cabin about plus X by the same angle, so their product
    // is no turn at all.
    Quat arm = c.arrowCabin->localRotation(), cab = c.cabin->localRotation();
    EXPECT_LT(glm::length(Vec3(glm::eulerAngles(arm * cab))), 1e-4f) << "the cabin turns back by the arm's tilt";
    SetUp();
  }
}

TEST_F(CraneScene, TiltBelowANewlyRaisedLimitStaysUntilTheNextPress) {
  ZKTCompactCrane& c = crane();
  powerOn();
  step();
  ASSERT_GE(c.arrowCabinFor->localPosition().z, 2.62f) << "the carriage starts forward";
  EXPECT_FLOAT_EQ(c.minValuearrowCabin, 0);
  c.arrowCabinFor->setLocalPosition(Vec3(c.AF_max));
  step();
  EXPECT_FLOAT_EQ(c.minValuearrowCabin, 7);
  EXPECT_FLOAT_EQ(c.arrow_FloatCabin, 0);
  tap("CabinaDown");
  EXPECT_FLOAT_EQ(c.arrow_FloatCabin, 7) << "the next press lifts it to the limit at once";
}

TEST_F(CraneScene, CabinSlidesOnlyAboveItsTiltLimitAndSaysSoBelowIt) {
  struct Case {
    float tilt;
    bool slides;
    const char* message;
  };
  // Between the message's limit and the slide's lies a silent band: at 6.33 the cabin stays put,
  // yet no text appears.
  for (Case k : {Case{5, false, "LIFT CABIN"}, Case{6.33f, false, ""}, Case{6.4f, true, ""}}) {
    ZKTCompactCrane& c = crane();
    powerOn();
    c.arrow_FloatCabin = k.tilt;
    Vec3 start = c.arrowCabinFor->localPosition();
    key(c.AB_CabinFor, true);
    key(c.arrowCabinBackKey, true);
    simulate(0.5f);
    EXPECT_EQ(c.arrowCabinFor->localPosition() != start, k.slides) << k.tilt;
    if (k.slides) {
      EXPECT_NEAR(glm::distance(c.arrowCabinFor->localPosition(), start), 0.5f * c.speedArrowCabinFor, 0.01f);
    }
    EXPECT_EQ(c.panelInfoText->text, k.message) << k.tilt;
    key(c.arrowCabinBackKey, false);
    // The same time forward ends at AF_min, while a refused slide must still be at its start.
    key(c.arrowCabinForKey, true);
    simulate(0.5f);
    EXPECT_TRUE(vectorsEqual(c.arrowCabinFor->localPosition(), k.slides ? Vec3(c.AF_min) : start)) << k.tilt;
    key(c.arrowCabinForKey, false);
    key(c.AB_CabinFor, false);
    SetUp();
  }
}

TEST_F(CraneScene, ACylinderPairWithOneMemberUnsetIsSkippedAndTheOthersStillTurn) {
  ZKTCompactCrane& c = crane();
  readyToWork();
  Object& loneBarrel = *c.pisB1;
  c.pisB2 = Ref<Object>();
  Quat lone = loneBarrel.localRotation();
  c.speedArrowUp = 20;
  axis("OutBrazo", 1, 1.0f);
  EXPECT_EQ(loneBarrel.localRotation(), lone);
  for (auto [barrel, rod] : {std::pair{&c.pisA1, &c.pisA2}, std::pair{&c.pisC1, &c.pisC2}}) {
    Vec3 along = glm::normalize((*rod)->position() - (*barrel)->position());
    // The pair must face each other along the line between their mounts; 0.99999 allows about a
    // quarter of a degree.
    EXPECT_GT(glm::dot((*barrel)->forward(), along), 0.99999f) << (*barrel)->path();
    EXPECT_LT(glm::dot((*rod)->forward(), along), -0.99999f) << (*rod)->path();
  }
}

}  // namespace halvaro::test
