/*
 * Checks the crane's power button and what changes hands with it: the carrier's drive and engine
 * pitch, the panels, the boom stand, the crane lights, and the pump and slew sounds. powerOn()
 * only taps the button, so a second call switches off, and a refused switch-off shows as
 * onCraneCom_Bool still being true. Switching on works in every pose tried, while switching off
 * needs the slew at the centre and the boom indicator at 0. Poses are mostly written into the
 * counters, followed by a step() so that the crane takes them in before the next tap.
 */
#include "CraneScene.h"
#include "common/Common.h"
#include "crane/CraneSound.h"

namespace halvaro::test {

namespace {
// The absolute value accepts a quaternion and its negative, which are the same turn. A dot product
// of 0.9999 lets through about 1.6 degrees of difference.
bool standFolded(const ZKTCompactCrane& c) {
  return glm::abs(glm::dot(c.boomStand->localRotation(), eulerRotation(-68, 0, 0))) > 0.9999f;
}
}  // namespace

TEST_F(CraneScene, PowerOnWorksInAnyPoseAndHandsTheCarrierToTheCrane) {
  struct Pose {
    const char* what;
    float rotationImage, displayArrow;
    int disArrowInt;
  };
  for (Pose p : {Pose{"travel", 0, 0, 0}, Pose{"slewed", 50, 0, 0}, Pose{"boom up", 0, 40, 0},
                 Pose{"telescoped", 0, 0, 30}}) {
    ZKTCompactCrane& c = crane();
    // The scene is not reloaded between poses, so this also proves that the round before ended
    // switched off.
    ASSERT_TRUE(c.startCraneBool) << p.what;
    c.rotationImage = p.rotationImage;
    c.displayArrow = p.displayArrow;
    c.disArrowInt = p.disArrowInt;
    powerOn();
    EXPECT_TRUE(c.onCraneCom_Bool) << p.what;
    EXPECT_FALSE(c.startCraneBool) << p.what;
    EXPECT_FALSE(car().powerCarBool) << p.what;
    EXPECT_FLOAT_EQ(car().pitchSoundCrane, 1.05f) << p.what;
    EXPECT_EQ(c.powerCrane->color, colors::kPowerOn) << p.what;
    EXPECT_TRUE(standFolded(c)) << p.what;
    for (auto& im : c.panelCrane) EXPECT_TRUE(im->enabled()) << p.what << " " << im->object().path();
    EXPECT_TRUE(c.displayRot->enabled() && c.distanceArrow->enabled() && c.panelInfoText->enabled()) << p.what;
    EXPECT_FALSE(c.PanelManejo->activeSelf());
    EXPECT_TRUE(c.PanelPatas->activeSelf());
    EXPECT_TRUE(c.PanelBotonHook->activeSelf());
    EXPECT_FALSE(c.PanelPluma->activeSelf());
    // Back to the travel position (the text follows the counter in the next frame), off.
    c.rotationImage = 0;
    c.displayArrow = 0;
    step();
    powerOn();
    ASSERT_FALSE(c.onCraneCom_Bool) << p.what;
  }
}

TEST_F(CraneScene, SwitchOffNeedsTheCentreAndTheBoomIndicatorAtZeroButNotTheLength) {
  struct Case {
    const char* what;
    float rotationImage, displayArrow;
    bool telescoped;
    bool accepted;
  };
  // The slew cases bracket the tolerance: 1 degree passes, 1.2 does not, and 360 counts as the
  // centre again.
  for (Case k : {Case{"travel position", 0, 0, false, true}, Case{"slewed 1.2 degrees", 1.2f, 0, false, false},
                 Case{"slewed one degree", 1, 0, false, true}, Case{"boom indicator 0.5", 0, 0.5f, false, false},
                 Case{"whole turn", 360, 0, false, true}, Case{"telescoped out", 0, 0, true, true}}) {
    ZKTCompactCrane& c = crane();
    powerOn();
    ASSERT_TRUE(c.onCraneCom_Bool);
    // This case really extends the boom, which needs the hook released first. It stands last in
    // the list, so the length and hook state it leaves reach no later round.
    if (k.telescoped) {
      hook().Release();
      axis("HorEnSal", 1, 3);
      ASSERT_GT(c.disArrowInt, 0);
    }
    c.rotationImage = k.rotationImage;
    c.displayArrow = k.displayArrow;
    step();
    powerOn();
    EXPECT_EQ(!c.onCraneCom_Bool, k.accepted) << k.what;
    if (!k.accepted) {
      EXPECT_FALSE(car().powerCarBool) << k.what;
      EXPECT_TRUE(c.panelInfoText->text.empty()) << k.what << ": refused without a message";
      // Puts the crane back in an accepted pose and switches it off, so the checks below hold for
      // refused cases too and the next round starts with the power off.
      c.rotationImage = 0;
      c.displayArrow = 0;
      step();
      powerOn();
      ASSERT_FALSE(c.onCraneCom_Bool) << k.what;
    }
    EXPECT_TRUE(car().powerCarBool) << k.what;
    EXPECT_FLOAT_EQ(car().pitchSoundCrane, 0.9f) << k.what;
    EXPECT_EQ(c.powerCrane->color, colors::kPowerOff) << k.what;
    EXPECT_FALSE(standFolded(c)) << k.what;
    for (auto& im : c.panelCrane) EXPECT_FALSE(im->enabled()) << k.what;
    EXPECT_TRUE(c.PanelManejo->activeSelf());
    EXPECT_FALSE(c.PanelPatas->activeSelf() || c.PanelBotonHook->activeSelf() || c.PanelPluma->activeSelf());
  }
}

TEST_F(CraneScene, CraneLightsWaitThenBlinkAndAllGoOffAtPowerOff) {
  ZKTCompactCrane& c = crane();
  auto lit = [&] {
    int n = 0;
    for (auto& l : c.lightCrane) n += l->enabled();
    return n;
  };
  int count = static_cast<int>(c.lightCrane.size());
  ASSERT_GT(count, 0);
  ASSERT_EQ(lit(), 0);
  powerOn();
  // The samples fall at about 0.8, 1.2, 2.2 and 3.2 waits after power-on, clear of the changes at
  // 1, 2 and 3, so a frame or two of delay cannot upset them.
  simulate(c.speedLight * 0.8f);
  EXPECT_EQ(lit(), 0) << "power-on leaves the lights until the first wait has passed";
  simulate(c.speedLight * 0.4f);
  EXPECT_EQ(lit(), count);
  simulate(c.speedLight);
  EXPECT_EQ(lit(), 0);
  simulate(c.speedLight);
  EXPECT_EQ(lit(), count);
  powerOn();
  EXPECT_EQ(lit(), 0);
  simulate(c.speedLight * 3);
  EXPECT_EQ(lit(), 0) << "the blinking has stopped";
}

TEST_F(CraneScene, PoweredCarrierIgnoresItsDriveAndDrivesAgainAfterSwitchOff) {
  powerOn();
  controls().setScriptAxis("VertiManejo", 1);
  simulate(2);
  EXPECT_LT(glm::length(car().rigCrane->velocity()), 0.2f);
  EXPECT_FLOAT_EQ(car().wColL1->motorTorque, 0);
  // The drive axis is still held, so the carrier must pull away as soon as it has its power back.
  powerOn();
  simulate(2);
  EXPECT_GT(glm::length(car().rigCrane->velocity()), 1.0f);
}

TEST_F(CraneScene, EveryCraneMotionCallsForTheWorkingPitch) {
  ZKTCompactCrane& c = crane();
  readyToWork();
  AudioSource& engineSound = *car().motorSound;
  // Four seconds let the pitch settle, so the idle value read next is a steady one.
  simulate(4);
  float idle = engineSound.pitch();
  for (const char* axisName : {"HorCrane", "HorEnSal", "OutBrazo"}) {
    controls().setScriptAxis(axisName, 1);
    step();
    float before = engineSound.pitch();
    // An extra call between frames isolates one step of the blend, before the carrier can pull the
    // pitch back. It closes 0.8 * kDt of the gap to 1.95: from 1.05 the gap is 0.9, so the pitch
    // rises by 0.72 * kDt.
    c.SoundPitchCrane();
    EXPECT_NEAR(engineSound.pitch(), before + (1.95f - before) * 0.8f * kDt, 1e-5f) << axisName;
    simulate(1);
    EXPECT_GT(engineSound.pitch(), idle + 0.1f) << axisName << ": working pitch while it moves";
    controls().setScriptAxis(axisName, 0);
    simulate(4);
    EXPECT_NEAR(engineSound.pitch(), idle, 0.02f) << axisName << ": the carrier pulls it back when work stops";
  }
}

TEST_F(CraneScene, PumpRunsWhileAnyMotionRunsAndTheSlewHumOnlyWhileTurning) {
  readyToWork();
  CraneSound& sound = *scene().findComponent<CraneSound>();
  struct Case {
    const char* control;
    bool isAxis, hums;
  };
  // CabinaDown has room to move because readyToWork() left the cabin tilted up.
  for (Case k : {Case{"HorCrane", true, true}, Case{"HorEnSal", true, false}, Case{"OutBrazo", true, false},
                 Case{"CabinaDown", false, false}}) {
    if (k.isAxis) controls().setScriptAxis(k.control, 1);
    else controls().setScriptButton(k.control, true);
    step(10);
    EXPECT_TRUE(sound.pumping) << k.control;
    EXPECT_EQ(sound.slewing, k.hums) << k.control;
    if (k.isAxis) controls().setScriptAxis(k.control, 0);
    else controls().setScriptButton(k.control, false);
    step(2);
    EXPECT_FALSE(sound.pumping) << k.control << ": the pump stops with the last motion";
    EXPECT_FALSE(sound.slewing) << k.control;
  }
  controls().setScriptAxis("OutBrazo", -1);  // held on with the boom down on its rest: nothing moves
  simulate(1);
  // Confirms that the boom has reached its rest, without which a silent pump would prove nothing.
  ASSERT_FLOAT_EQ(crane().arrowUp_Float, crane().minValuearrowUp);
  EXPECT_FALSE(sound.pumping);
  controls().setScriptAxis("OutBrazo", 0);
}

}  // namespace halvaro::test
