/*
 * Backs the tractor under a parked trailer, couples, tows, folds and uncouples it, and checks the
 * joint, indicators and lamps on the way. Two readings tell three states apart: free
 * (connected_Bool true, no joint), coupled (connected_Bool false, joint held) and uncoupling
 * (connected_Bool false, no joint), which lasts 0.7 s before the trailer is free again.
 * backUnderTrailer() has to come before pressCouple(), because the offer to couple depends on
 * where the tractor stands.
 */
#include "DriveScene.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"

namespace halvaro::test {

// Backs the tractor until its coupling point is under the trailer's, and stops.
class CouplingScene : public DriveScene {
 protected:
  void backUnderTrailer() {
    startTruck();
    controls().setScriptAxis("VertiManejoTr", -0.5f);
    // The green indicator serves as the signal that the probe has found the trailer. The search
    // gives up after 600 frames, ten seconds, without failing here, so a miss shows in the
    // callers' checks.
    for (int i = 0; i < 60 * 10 && !truck().connectedImGreen->enabled(); ++i) step();
    controls().setScriptAxis("VertiManejoTr", 0);
    controls().setScriptButton("frenoTr", true);
    simulate(0.8f);
    controls().setScriptButton("frenoTr", false);
    step();
  }
  // Takes two frames, pressed and released, so that the next call counts as a new press.
  void pressCouple() {
    controls().setScriptButton("Acoplado", true);
    step();
    controls().setScriptButton("Acoplado", false);
    step();
  }
};

TEST_F(CouplingScene, TheProbeOffersCouplingOnlyUnderAFreeTrailer) {
  startTruck();
  step();
  EXPECT_FALSE(controls().visible("Acoplado")) << "nothing above the coupling point";
  EXPECT_FALSE(truck().connectedImGreen->enabled());
  EXPECT_FALSE(trailer().enabled()) << "a free trailer out of reach sleeps";
  backUnderTrailer();
  EXPECT_TRUE(controls().visible("Acoplado"));
  EXPECT_TRUE(trailer().enabled());
  pressCouple();
  EXPECT_FALSE(controls().visible("Acoplado")) << "coupled: no more offers while still under it";
  EXPECT_FALSE(truck().connectedImGreen->enabled());
}

TEST_F(CouplingScene, CouplingTowingAndUncouplingWithItsDelay) {
  backUnderTrailer();
  ZKTTrailer& tr = trailer();
  pressCouple();
  EXPECT_FALSE(tr.connected_Bool);
  EXPECT_TRUE(tr.holdsCouplingJoint());
  EXPECT_TRUE(tr.connectedImWhite->enabled());
  EXPECT_TRUE(tr.supoort_Bool);
  EXPECT_LT(glm::length(tr.det2->position() - tr.pointDet2Trailer->position()), 1e-4f) << "detail objects stowed";
  // Tow 50 m: the trailer follows at the same distance.
  float gap = glm::length(truck().object().position() - tr.object().position());
  Vec3 start = tr.object().position();
  controls().setScriptAxis("VertiManejoTr", 1);
  for (int i = 0; i < 60 * 30 && glm::length(tr.object().position() - start) < 50; ++i) step();
  // The loop also ends after 30 s, so the distance has to be confirmed.
  EXPECT_GE(glm::length(tr.object().position() - start), 50);
  EXPECT_NEAR(glm::length(truck().object().position() - tr.object().position()), gap, 0.2);
  EXPECT_NEAR(tr.supoortTransform->localPosition().y, tr.supoortBack, 1e-4) << "landing gear raised";
  // Stop, then uncouple: the joint goes at once, the trailer is free 0.7 s later.
  controls().setScriptAxis("VertiManejoTr", 0);
  controls().setScriptButton("frenoTr", true);
  simulate(4);
  key("U", true);
  step();
  key("U", false);
  step();
  EXPECT_FALSE(tr.holdsCouplingJoint());
  EXPECT_FALSE(tr.connected_Bool);
  EXPECT_TRUE(truck().connectedImGreen->enabled());
  EXPECT_FALSE(tr.connectedImWhite->enabled());
  EXPECT_LT(glm::length(tr.det4->position() - tr.pointDet4Wheel->position()), 1e-4f) << "detail objects parked";
  // Two frames have passed since the key went down: this wait ends near 0.63 s, before the 0.7 s
  // delay is over, and the next near 0.78 s, after it.
  simulate(0.6f);
  EXPECT_FALSE(tr.connected_Bool);
  simulate(0.15f);
  EXPECT_TRUE(tr.connected_Bool);
}

TEST_F(CouplingScene, ACoupledTrailerIsKinematicWhileTheTruckIsInactiveAndCopiesItsLamps) {
  backUnderTrailer();
  ZKTTrailer& tr = trailer();
  pressCouple();
  key("K", true);
  step();
  key("K", false);
  // Lands in the first lit phase of the blink, 0.3 to 0.6 s after the press.
  simulate(0.4f);
  EXPECT_TRUE(truck().trunSignal[0]->enabled());
  EXPECT_TRUE(tr.trunSignalL->enabled()) << "the trailer blinks with the tractor";
  EXPECT_EQ(tr.braceL->enabled(), truck().braceBL->enabled());
  menu().OnClick_Crane_Compact();
  simulate(1);
  EXPECT_TRUE(tr.rigTrailer->isKinematic);
  menu().OnClick_Truck();
  simulate(1.5f);
  EXPECT_FALSE(tr.rigTrailer->isKinematic);
}

TEST_F(CouplingScene, CouplingIsRefusedWhenTheTruckIsNotActive) {
  backUnderTrailer();
  menu().canvasTruck->setEnabled(false);  // as if another machine were active
  pressCouple();
  EXPECT_TRUE(trailer().connected_Bool);
  EXPECT_FALSE(trailer().holdsCouplingJoint());
}

TEST_F(CouplingScene, AcopladoIsRefusedWhileCoupledAndWhileUncoupling) {
  backUnderTrailer();
  ZKTTrailer& tr = trailer();
  pressCouple();
  ASSERT_TRUE(tr.holdsCouplingJoint());
  // Counts the components, since holdsCouplingJoint() answers yes or no and cannot show a second
  // joint.
  const auto joints = [&] { return tr.object().getComponents<ConfigurableJoint>().size(); };
  pressCouple();
  EXPECT_EQ(joints(), 1u) << "coupled: a second press adds no second joint";
  EXPECT_FALSE(tr.connected_Bool);
  key("U", true);
  step();
  key("U", false);
  step();
  ASSERT_FALSE(tr.holdsCouplingJoint());
  pressCouple();  // within the 0.7 s of the uncoupling
  EXPECT_EQ(joints(), 0u) << "uncoupling: no joint";
  EXPECT_FALSE(tr.connected_Bool);
  EXPECT_FALSE(tr.connectedImWhite->enabled());
  simulate(0.8f);
  EXPECT_TRUE(tr.connected_Bool) << "free again after its delay";
  pressCouple();
  EXPECT_EQ(joints(), 1u) << "and coupled again by the next press";
}

TEST_F(CouplingScene, OnFullLockInReverseTheTrailerFoldsToAboutAHundredDegreesAndNoFurther) {
  backUnderTrailer();
  ZKTTrailer& tr = trailer();
  pressCouple();
  // Yaw of an object's forward axis in radians: 0 along +Z, a quarter turn along +X.
  const auto heading = [](Object& o) {
    const Vec3 f = o.rotation() * Vec3(0, 0, 1);
    return std::atan2(f.x, f.z);
  };
  // The loops bring the difference into -180 to 180 before the sign is dropped: headings of 170
  // and -170 degrees differ by 340, which becomes -20 and so a fold of 20.
  const auto fold = [&] {
    float d = glm::degrees(heading(truck().object()) - heading(tr.object()));
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return std::abs(d);
  };
  ASSERT_LT(fold(), 5);
  controls().setScriptAxis("HoriManejoTr", 1);
  controls().setScriptAxis("VertiManejoTr", -0.6f);
  float most = 0;
  for (int i = 0; i < 60 * 30; ++i) {
    step();
    // Keeps the largest fold, as the angle may ease back before the 30 s are over.
    most = std::max(most, fold());
  }
  // Bounds it both ways: below 95 degrees the fold did not reach the limit, above 105 it went
  // through it.
  EXPECT_NEAR(most, 100, 5) << "the joint's limit about the vertical";
  EXPECT_TRUE(tr.holdsCouplingJoint());
}

}  // namespace halvaro::test
