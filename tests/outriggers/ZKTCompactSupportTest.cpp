// The outriggers' own behaviour on the parked carrier: picking corners, beams and jacks
// under their two axes, the pad command, the retraction block and the ends of travel.
#include <cmath>

#include "common/Colors.h"
#include "common/VectorEquality.h"
#include "tests/outriggers/OutriggerScene.h"

namespace halvaro::test {
namespace {

constexpr int FL = 0, FR = 1, BL = 2, BR = 3;

TEST_F(OutriggerScene, CornerButtonsPickAndDropCornersAndThePicksOutlastThePower) {
  load(true);
  const Color32 sceneLamp = corner(FL).lamp->color;  // kept until the button is first pressed
  startPowered();
  EXPECT_EQ(corner(FL).lamp->color, sceneLamp);
  press("FL");
  press("BR");
  press("FR");
  press("FR");
  struct Expect {
    int corner;
    bool leftOut;
    Color32 lamp;
  };
  for (const Expect& e : {Expect{FL, false, colors::kLampWorking}, Expect{BR, false, colors::kLampWorking},
                          Expect{FR, true, colors::kLampRefused}, Expect{BL, true, sceneLamp}}) {
    SCOPED_TRACE(kCorners[e.corner]);
    EXPECT_EQ(corner(e.corner).leftOut, e.leftOut);
    EXPECT_EQ(corner(e.corner).lamp->color, e.lamp);
  }
  EXPECT_TRUE(support().detalsSupport);  // dropping FR set it back

  // Off, the corner buttons go with the outrigger panel; on again, the picks are there.
  tap("PanelGrua");
  ASSERT_FALSE(crane().onCraneCom_Bool);
  std::string why;
  EXPECT_FALSE(button("BL").press(&why));
  tap("PanelGrua");
  EXPECT_FALSE(support().FL_Bool);
  EXPECT_FALSE(support().BR_Bool);
  EXPECT_TRUE(support().BL_Bool);
}

TEST_F(OutriggerScene, WithTheCraneOffNothingMovesAndDistancesKeepTheirLastValues) {
  load(true);
  startPowered();
  pickAll();
  axis("HorizPatas", 1, 6.0f);
  tap("PanelGrua");
  ASSERT_FALSE(crane().onCraneCom_Bool);
  const Vec3 beam = corner(FL).beam->localPosition(), jack = corner(FL).jack->localPosition();
  const float distance = support().disFloat_FL;
  controls().setScriptAxis("HorizPatas", 1);
  controls().setScriptAxis("VertiPatas", -1);
  tap("ButtonU");
  simulate(1.0f);
  EXPECT_EQ(corner(FL).beam->localPosition(), beam);
  EXPECT_EQ(corner(FL).jack->localPosition(), jack);
  EXPECT_TRUE(padStowed(FL));
  EXPECT_TRUE(support().detalsSupport);
  EXPECT_EQ(support().disFloat_FL, distance);
}

TEST_F(OutriggerScene, BothAxesInOneFrameMoveBeamsAndJacksEachTheirOwnWay) {
  load(true);
  startPowered();
  press("FL");
  const float speed = support().speedSupport;
  const Vec3 beam0 = corner(FL).beam->localPosition(), jack0 = corner(FL).jack->localPosition();
  struct Case {
    float beams, jacks;  // axis values: beams +1 out; jacks -1 down
  };
  for (const Case& c : {Case{1, -1}, Case{-1, -1}, Case{1, 1}}) {
    SCOPED_TRACE(testing::Message() << "beams " << c.beams << ", jacks " << c.jacks);
    const Vec3 beam = corner(FL).beam->localPosition(), jack = corner(FL).jack->localPosition();
    controls().setScriptAxis("HorizPatas", c.beams);
    controls().setScriptAxis("VertiPatas", c.jacks);
    step(30);
    // The left beam goes out towards -x; a jack goes down towards -y.
    EXPECT_NEAR(corner(FL).beam->localPosition().x - beam.x, -c.beams * speed * 30 * kDt, 1e-4f);
    EXPECT_NEAR(corner(FL).jack->localPosition().y - jack.y, c.jacks * speed * 30 * kDt, 1e-4f);
    EXPECT_EQ(support().supportEndLift, c.jacks > 0);  // the jacks' step set it last
  }
  controls().setScriptAxis("HorizPatas", 0);
  controls().setScriptAxis("VertiPatas", 0);
  // Beams only along local x, jacks only along local y.
  EXPECT_EQ(corner(FL).beam->localPosition().y, beam0.y);
  EXPECT_EQ(corner(FL).beam->localPosition().z, beam0.z);
  EXPECT_EQ(corner(FL).jack->localPosition().x, jack0.x);
  EXPECT_EQ(corner(FL).jack->localPosition().z, jack0.z);
}

TEST_F(OutriggerScene, BeamsAndJacksStopExactlyAtTheirEnds) {
  load(true);
  startPowered();
  pickAll();
  // Frames of every length, a long one last: never past an end.
  for (float dt : {kDt, 0.1f, 1.0f}) {
    SCOPED_TRACE(dt);
    for (float direction : {1.0f, -1.0f}) {
      controls().setScriptAxis("HorizPatas", direction);
      controls().setScriptAxis("VertiPatas", -direction);
      step(static_cast<int>(12 / dt), dt);
      for (int i = 0; i < 4; ++i) {
        ZKTCompactSupport::Corner c = corner(i);
        EXPECT_EQ(c.beam->localPosition(), direction > 0 ? c.beamMax : c.beamMin) << kCorners[i];
        EXPECT_EQ(c.jack->localPosition(), direction > 0 ? c.jackMax : c.jackMin) << kCorners[i];
      }
    }
  }
}

TEST_F(OutriggerScene, DroppingACornerMidMotionLeavesItWhereItIs) {
  load(true);
  startPowered();
  press("FL");
  press("FR");
  axis("HorizPatas", 1, 1.0f);
  press("FR");
  const Vec3 fr = corner(FR).beam->localPosition();
  const float fl = corner(FL).beam->localPosition().x;
  axis("HorizPatas", 1, 1.0f);
  EXPECT_EQ(corner(FR).beam->localPosition(), fr);
  EXPECT_LT(corner(FL).beam->localPosition().x, fl - 0.1f);
}

TEST_F(OutriggerScene, ThePadCommandSetsOrStowsThePadsOfPickedCornersOnly) {
  load(true);
  startPowered();
  tap("ButtonU");  // no corner picked: it only flips
  EXPECT_FALSE(support().detalsSupport);
  tap("ButtonU");
  EXPECT_TRUE(support().detalsSupport);

  press("FL");
  press("BR");
  axis("HorizPatas", 1, 9.0f);
  tap("ButtonU");
  EXPECT_FALSE(support().detalsSupport);
  for (int i : {FL, BR}) {
    SCOPED_TRACE(kCorners[i]);
    EXPECT_TRUE(padSet(i));
    EXPECT_TRUE(vectorsEqual(corner(i).pad->position(), corner(i).underJack->position()));
  }
  EXPECT_TRUE(padStowed(FR));
  EXPECT_TRUE(padStowed(BL));
  // A set pad goes down with its jack.
  const float padY = corner(FL).pad->position().y;
  axis("VertiPatas", -1, 0.5f);
  EXPECT_NEAR(corner(FL).pad->position().y, padY - 0.1f, 1e-3f);

  // FL dropped keeps its pad under the jack; stowing reaches the picked BR only.
  press("FL");
  EXPECT_TRUE(support().detalsSupport);
  tap("ButtonU");  // detalsSupport true again: "set", and BR's is already set
  tap("ButtonU");
  EXPECT_TRUE(padSet(FL));
  EXPECT_TRUE(padStowed(BR));
  EXPECT_TRUE(vectorsEqual(corner(BR).pad->position(), corner(BR).stowage->position()));
}

// The corner FL's reference point moved to x 0 and its beam's ends set so that the
// distances come out exactly (the carrier parked at the origin, unturned).
TEST_F(OutriggerScene, PadsAndTheRetractionBlockAtTheirThresholds) {
  struct Case {
    float out, in;          // |local x| of the beam at its max and min ends = distances there
    bool padSet;            // after extending and the pad command
    bool blockedWhenIn;     // block_FL after retracting as far as it goes
  };
  for (const Case& c : {Case{0.8f, 0.0f, false, true}, Case{0.81f, 0.0f, true, false},
                        Case{1.0f, 0.4f, true, true}, Case{1.0f, 0.3f, true, false}}) {
    SCOPED_TRACE(testing::Message() << "out " << c.out << ", in " << c.in);
    load(true, [&](ZKTCompactSupport& s) {
      Object& ref = *s.disSupport_FL;
      ref.setLocalPosition({0.0f, ref.localPosition().y, ref.localPosition().z});
      s.maxSupportFL = -c.out;
      s.minSupportFL = -c.in;
    });
    startPowered();
    press("FL");
    axis("HorizPatas", 1, 9.0f);
    step();
    EXPECT_EQ(support().disFloat_FL, c.out);
    tap("ButtonU");
    EXPECT_EQ(padSet(FL), c.padSet);
    EXPECT_TRUE(support().block_FL);  // far out: never blocked
    axis("HorizPatas", -1, 9.0f);
    step();
    EXPECT_EQ(support().block_FL, c.blockedWhenIn);
    const float stoppedAt = support().disFloat_FL;
    if (c.blockedWhenIn) {
      EXPECT_EQ(stoppedAt, c.in);  // at its end: the block needs the beam within 0.4
    } else if (c.padSet) {
      // Held within one frame's step past 0.4: the flag it reads is a frame old.
      EXPECT_LT(stoppedAt, ZKTCompactSupport::kBlockRetractDistance);
      EXPECT_GE(stoppedAt, ZKTCompactSupport::kBlockRetractDistance - support().speedSupport * kDt - 1e-6f);
      axis("HorizPatas", 1, 0.2f);  // extending is never blocked
      EXPECT_GT(support().disFloat_FL, stoppedAt);
    }
  }
}

TEST_F(OutriggerScene, EveryMotionStepWorksTheEngineEvenWithNoCornerPicked) {
  load(true);
  startPowered();
  simulate(2.0f);
  const float idle = object("Carrier")->getComponent<AudioSource>()->pitch();
  controls().setScriptAxis("VertiPatas", 1);
  simulate(1.0f);
  EXPECT_GT(object("Carrier")->getComponent<AudioSource>()->pitch(), idle + 0.1f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(corner(i).jack->localPosition(), corner(i).jackMin) << kCorners[i];
}

}  // namespace
}  // namespace halvaro::test
