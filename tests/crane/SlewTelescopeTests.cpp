/*
 * Drives the crane's slew and its telescoping boom through script axes, a known number of frames
 * at a time, then compares rotations, positions, lamp colours and display texts with what that
 * much time should give. Slewing is followed in two places that must agree: the turntable's
 * rotation and the counter rotationImage, which runs with the opposite sign. The cases that need a
 * working crane call readyToWork() first; the refusal cases power on and release the hook by hand,
 * so that one chosen condition is missing. Values planted before a step tell a fresh write from a
 * leftover.
 */
#include "CraneScene.h"
#include "common/Common.h"

namespace halvaro::test {

namespace {
// The angle between two rotations, degrees.
float angleBetween(const Quat& a, const Quat& b) {
  // The absolute value makes q and -q, which are the same rotation, give an angle of 0. The clamp
  // keeps a dot product rounded to just above 1 from turning acos into NaN.
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}
}  // namespace

// The counter is written directly, so no slewing is needed. The distance to the nearest whole turn
// decides: 361 is 1 degree past 360 and still reads CENTER, while 358.8 is 1.2 degrees short and
// reads NO.
TEST_F(CraneScene, SlewTextReadsCenterWithinAboutADegreeOfEveryWholeTurn) {
  ZKTCompactCrane& c = crane();
  EXPECT_EQ(c.displayRot->text, "CENTER") << "before any input";
  struct Case {
    float counter;
    const char* text;
  };
  for (Case k : {Case{1, "CENTER"}, Case{-1, "CENTER"}, Case{1.2f, "NO"}, Case{-1.2f, "NO"}, Case{180, "NO"},
                 Case{360, "CENTER"}, Case{-360, "CENTER"}, Case{361, "CENTER"}, Case{358.8f, "NO"},
                 Case{720, "CENTER"}}) {
    c.rotationImage = k.counter;
    step();
    EXPECT_EQ(c.displayRot->text, k.text) << k.counter;
  }
}

TEST_F(CraneScene, WholeTurnsEitherWayComeBackToCenterAndAllowSwitchingOff) {
  ZKTCompactCrane& c = crane();
  readyToWork();
  c.speedRot = 90;  // a quarter turn a second keeps the test short
  Object& turntable = *c.rotCrane;
  const Quat start = turntable.localRotation();
  // At 90 degrees a second a turn takes 4 seconds of frames. Rounding to the nearest count, not
  // down, keeps float error from losing a frame.
  const int turnFrames = static_cast<int>(std::lround(360 / (c.speedRot * kDt)));
  for (float direction : {1.0f, -1.0f}) {
    controls().setScriptAxis("HorCrane", direction);
    step(turnFrames / 4);
    EXPECT_EQ(c.displayRot->text, "NO");
    EXPECT_NEAR(angleBetween(turntable.localRotation(), start), 90, 0.1f);
    // Subtracting the quarter already run makes the two parts add up to turnFrames even when that
    // is not divisible by 4.
    step(turnFrames - turnFrames / 4);
    controls().setScriptAxis("HorCrane", 0);
    step();
    EXPECT_EQ(c.displayRot->text, "CENTER") << direction;
    // The counter goes against the axis: direction 1 ends at -360, direction -1 at 360.
    EXPECT_NEAR(c.rotationImage, -direction * 360, 0.05f);
    EXPECT_LT(angleBetween(turntable.localRotation(), start), 0.1f);
    // Without this the second turn would count from -360 back to 0 and miss the 360 expected
    // above.
    c.rotationImage = 0;  // the next turn starts from the centre again
  }
  // Switching off is tried from a counter of a whole turn, not from 0, to show that -360 also
  // counts as centred.
  c.rotationImage = -360;
  step();
  hook().Stow();
  hold("CabinaDown", 4);
  powerOn();
  EXPECT_FALSE(c.onCraneCom_Bool) << "switched off after a whole turn";
}

TEST_F(CraneScene, RightTurnsTheSuperstructurePositivelyAndTheIndicatorNegatively) {
  ZKTCompactCrane& c = crane();
  readyToWork();
  const Quat start = c.rotCrane->localRotation();
  axis("HorCrane", 1, 1.0f);
  // Multiplying by the inverse of the start on the left expresses the turn in the turntable's own
  // starting frame, so the axis can be compared with local up whatever way the crane faces.
  Quat turned = glm::inverse(start) * c.rotCrane->localRotation();
  EXPECT_GT(glm::dot(glm::axis(turned), Vec3(0, 1, 0)), 0.999f) << "about its own up axis";
  EXPECT_NEAR(glm::degrees(glm::angle(turned)), c.speedRot * 1.0f, 0.3f);
  EXPECT_NEAR(c.rotationImage, -c.speedRot, 0.3f);
  EXPECT_LT(c.panelRot->object().localRotation().z, 0) << "the needle turns clockwise";
  EXPECT_EQ(c.aR->color, colors::kLampWorking);
}

// Each case breaks one condition for slewing and keeps the others, so the refusal has one cause. A
// tilt of 15 is high enough, while 9.35 is still refused.
TEST_F(CraneScene, RefusedSlewTurnsNothingAndColoursItsLampAmber) {
  struct Case {
    const char* what;
    bool powered, released;
    float tilt;
  };
  for (Case k : {Case{"crane off", false, true, 15}, Case{"hook stowed", true, false, 15},
                 Case{"cabin at 9.35", true, true, 9.35f}, Case{"cabin down", true, true, 0}}) {
    SetUp();
    ZKTCompactCrane& c = crane();
    powerOn();  // the hook is released only while powered
    if (k.released) hook().Release();
    // powerOn() works as a toggle, so this second call switches the crane off again.
    if (!k.powered) powerOn();  // off again, in the travel position
    c.arrow_FloatCabin = k.tilt;
    step();
    for (float direction : {1.0f, -1.0f}) {
      // The lamp is reset for both directions; otherwise amber left by the first would pass for a
      // refusal of the second.
      c.aR->color = colors::kLampWorking;
      const Quat before = c.rotCrane->localRotation();
      axis("HorCrane", direction, 0.5f);
      EXPECT_EQ(c.rotCrane->localRotation(), before) << k.what;
      EXPECT_EQ(c.rotationImage, 0) << k.what;
      EXPECT_EQ(c.aR->color, colors::kLampRefused) << k.what << " " << direction;
    }
  }
}

// --- Telescoping ---------------------------------------------------------------------

class Telescope : public CraneScene {
 protected:
  // Indexes count from 0, so section(0) is arrow1. The array holds pointers to the crane's
  // members, and get() is called on the one picked.
  Object& section(int i) {
    ZKTCompactCrane& c = crane();
    return *std::array{&c.arrow1, &c.arrow2, &c.arrow3, &c.arrow4}[i]->get();
  }
  Vec3 minOf(int i) { return std::array{crane().minArrow1, crane().minArrow2, crane().minArrow3, crane().minArrow4}[i]; }
  Vec3 maxOf(int i) { return std::array{crane().maxArrow1, crane().maxArrow2, crane().maxArrow3, crane().maxArrow4}[i]; }
  // Returns copies, so a snapshot taken before a step stays unchanged for comparison after it.
  std::array<Vec3, 4> positions() {
    return {section(0).localPosition(), section(1).localPosition(), section(2).localPosition(),
            section(3).localPosition()};
  }
};

TEST_F(Telescope, SectionsRunOneAfterAnotherEachStartingAFrameAfterThePreviousArrived) {
  readyToWork();
  crane().speedArrowFor = 3;  // the order is the point here, not the pace
  for (float direction : {1.0f, -1.0f}) {
    controls().setScriptAxis("HorEnSal", direction);
    // -1 means not yet; otherwise the entry holds the frame number.
    std::array<int, 4> firstMove{-1, -1, -1, -1}, arrived{-1, -1, -1, -1};
    // The 600-frame limit makes a stuck section fail the assertion below instead of looping
    // forever.
    for (int frame = 0; frame < 60 * 10 && arrived[3] < 0; ++frame) {
      auto before = positions();
      step();
      auto after = positions();
      for (int i = 0; i < 4; ++i) {
        Vec3 end = direction > 0 ? maxOf(i) : minOf(i);
        if (firstMove[i] < 0 && after[i] != before[i]) firstMove[i] = frame;
        if (arrived[i] < 0 && firstMove[i] >= 0 && vectorsEqual(after[i], end)) arrived[i] = frame;
      }
    }
    controls().setScriptAxis("HorEnSal", 0);
    EXPECT_EQ(firstMove[0], 0) << direction;
    // If section 1 arrives in frame 40, section 2 must first move in frame 41. The order is the
    // same going in as going out.
    for (int i = 1; i < 4; ++i) EXPECT_EQ(firstMove[i], arrived[i - 1] + 1) << "section " << i + 1 << " " << direction;
    ASSERT_GE(arrived[3], 0) << direction;
    EXPECT_EQ(crane().aF->color, colors::kLampWorking);
  }
  EXPECT_EQ(crane().disArrowInt, 0) << "fully in reads 0";
}

TEST_F(Telescope, AHalfOutSectionBlocksTheRestAndReversingMovesSectionOneFirst) {
  ZKTCompactCrane& c = crane();
  readyToWork();
  c.speedArrowFor = 2;
  float travel = glm::distance(c.minArrow1, c.maxArrow1);
  // With a travel of 6 and a speed of 2 this is 4.5 seconds: 3 for section 1, leaving 1.5 for
  // section 2.
  axis("HorEnSal", 1, travel / c.speedArrowFor * 1.5f);  // section 1 out, section 2 half out
  Vec3 half = section(1).localPosition();
  // The rest means nothing unless section 2 really stopped between its ends, so the test gives up
  // here if it did not.
  ASSERT_FALSE(vectorsEqual(half, c.minArrow2) || vectorsEqual(half, c.maxArrow2));
  controls().setScriptAxis("HorEnSal", -1);
  // Stops five frames before section 1 is due in; the ten frames further down carry on past that
  // point into section 2's move.
  step(static_cast<int>(travel / (c.speedArrowFor * kDt)) - 5);
  EXPECT_EQ(section(1).localPosition(), half) << "section 2 waits while section 1 comes in";
  EXPECT_FALSE(vectorsEqual(section(0).localPosition(), c.minArrow1));
  step(10);
  EXPECT_TRUE(vectorsEqual(section(0).localPosition(), c.minArrow1));
  EXPECT_NE(section(1).localPosition(), half) << "then section 2 follows";
  EXPECT_EQ(section(2).localPosition(), c.minArrow3) << "section 3 never moved";
}

TEST_F(Telescope, StowedHookRefusesButTheReadingIsRefreshed) {
  ZKTCompactCrane& c = crane();
  powerOn();
  auto before = positions();
  // A wrong number is planted so that the 0 below can come only from a refresh during the refused
  // move.
  c.disArrowInt = 99;
  axis("HorEnSal", 1, 0.5f);
  EXPECT_EQ(positions(), before);
  EXPECT_EQ(c.aF->color, colors::kLampRefused);
  EXPECT_EQ(c.disArrowInt, 0);
  EXPECT_EQ(c.distanceArrow->text, "0");
}

TEST_F(Telescope, CraneOffMovesNothingAndKeepsTheReadingText) {
  ZKTCompactCrane& c = crane();
  powerOn();
  hook().Release();
  powerOn();  // off again with the hook hanging free
  // Confirms that power is the one thing missing. Unlike with a stowed hook, the planted 42 must
  // survive here.
  ASSERT_TRUE(!c.onCraneCom_Bool && c.hookReleased());
  c.distanceArrow->text = "42";
  c.disArrowInt = 42;
  auto before = positions();
  axis("HorEnSal", 1, 0.5f);
  EXPECT_EQ(positions(), before);
  EXPECT_EQ(c.distanceArrow->text, "42");
  EXPECT_EQ(c.disArrowInt, 42);
}

// The product is cut, not rounded: 2.49 * 3.6 = 8.964 reads 8, and 31.4 * 3.6 = 113.04 reads 113.
TEST_F(Telescope, ReadingIsTheMarkerDistanceTimesThreePointSixCutToAWholeNumber) {
  ZKTCompactCrane& c = crane();
  powerOn();
  Object* a = scene().createObject("MarkA");
  Object* b = scene().createObject("MarkB");
  c.checkDis1 = a;
  c.checkDis2 = b;
  struct Case {
    float distance;
    int reading;
  };
  for (Case k : {Case{2.5f, 9}, Case{2.49f, 8}, Case{0, 0}, Case{31.4f, 113}}) {
    // Both markers sit away from the origin, so a reading taken from one position instead of the
    // gap would show.
    a->setPosition(Vec3(3, 1, -2));
    b->setPosition(Vec3(3 + k.distance, 1, -2));
    step();
    EXPECT_EQ(c.disArrowInt, k.reading) << k.distance;
    EXPECT_EQ(c.distanceArrow->text, std::to_string(k.reading));
  }
}

TEST_F(Telescope, DrumsTurnWhileTelescopingUnlessTheHoistTurnsItsOwn) {
  ZKTCompactCrane& c = crane();
  readyToWork();
  const Quat drum1 = c.rotCable1->localRotation(), drum2 = c.rotCable2->localRotation();
  axis("HorEnSal", 1, 1.0f);
  Quat turned1 = glm::inverse(drum1) * c.rotCable1->localRotation();
  Quat turned2 = glm::inverse(drum2) * c.rotCable2->localRotation();
  EXPECT_LT(glm::dot(glm::axis(turned1), Vec3(1, 0, 0)), -0.999f) << "extending turns drum 1 backwards about x";
  EXPECT_GT(glm::dot(glm::axis(turned2), Vec3(1, 0, 0)), 0.999f);
  const Quat held = c.rotCable1->localRotation();
  // With this flag set, drum 1 must not turn at all although the axis is still pushed, hence the
  // exact comparison with held.
  c.rotCable2_Bool = true;
  controls().setScriptAxis("HorEnSal", 1);
  step();
  EXPECT_EQ(c.rotCable1->localRotation(), held);
}

}  // namespace halvaro::test
