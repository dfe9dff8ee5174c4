// The machine selector on the first level: first selections, repeated and doubled
// clicks, both switches with their waits and sounds, and the menu and info keys.
#include <functional>

#include "engine/physics/Physics.h"
#include "scene/MachineComponents.h"
#include "scene/MenuSceneSym.h"
#include "tests/scene/GameTestContext.h"

namespace halvaro::test {
namespace {

// Loads the first level into a test engine, clicks the selector's buttons, and reads back which
// components, panels, sounds and pending sequences are on. The two Machine records wrap each
// machine's own fields in the same set of functions, so one loop can run the same checks on
// either. The fixture holds the engine and a pointer to the level's selector, which SetUp fetches
// again after each load. Most tests select a machine, let its start finish, then click again and
// check frame by frame. These names are the keys by which running() counts sequences, so they must
// match the selector's spelling exactly.
const char* kSequences[] = {"StartCrane_Compact", "Start_Truck", "StopCrane_Compac", "Stop_Truck",
                            "Crane_Compact",      "Truck",       "BlockOnClic"};

// One machine as the selector sees it.
struct Machine {
  const char* name;
  const char* button;  // its selection button
  // True only when every part is on, so a false result proves just that one part is off.
  std::function<bool(MenuSceneSym&)> on;       // its drive component(s) switched on
  std::function<bool(MenuSceneSym&)> panel;    // its panel enabled
  std::function<AudioSource&(MenuSceneSym&)> sound;
  // Leaves the panel alone, so a panel that shows up later was opened by the selector.
  std::function<void(MenuSceneSym&, bool)> switchAll;  // sets its components as a scene could
};

const Machine kCarrier{
    "carrier", "Hud/SelectCarrier",
    [](MenuSceneSym& m) {
      // The fourth part counts as on through its blockRay_Bool flag, not through enabled().
      return m.scriptC1->enabled() && m.scriptC2->enabled() && m.scriptC4->enabled() && m.scriptC5->blockRay_Bool;
    },
    [](MenuSceneSym& m) { return m.canvasCompact->enabled(); },
    [](MenuSceneSym& m) -> AudioSource& { return *m.scriptC1->motorSound; },
    [](MenuSceneSym& m, bool on) {
      m.scriptC1->setEnabled(on);
      m.scriptC2->setEnabled(on);
      m.scriptC4->setEnabled(on);
      m.scriptC5->blockRay_Bool = on;
    }};
const Machine kTruck{
    "truck", "Hud/SelectTruck", [](MenuSceneSym& m) { return m.scriptT1->enabled(); },
    [](MenuSceneSym& m) { return m.canvasTruck->enabled(); },
    [](MenuSceneSym& m) -> AudioSource& { return *m.scriptT1->motorSound; },
    [](MenuSceneSym& m, bool on) { m.scriptT1->setEnabled(on); }};

class MenuSceneSymTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.loadScene("Level1");
    game.step();
    menu = game.first<MenuSceneSym>();
    ASSERT_NE(menu, nullptr);
  }
  int running() {
    int n = 0;
    for (const char* s : kSequences) n += menu->runningSequences(s);
    return n;
  }
  // Steps until `done` holds; the seconds that took (one frame's resolution), or -1.
  double secondsUntil(const std::function<bool()>& done, double limit = 3) {
    // Each pass steps before it tests, so a condition that already holds still costs one frame and
    // a success is above zero. Time must be running: the limit is measured in game time, which
    // stands still while the game is paused.
    double start = game.time();
    while (game.time() - start < limit) {
      game.step();
      if (done()) return game.time() - start;
    }
    return -1;
  }
  // Sound is switched on because the tests time the sequences by isPlaying() and by the clip.
  GameTestContext game{{.sound = true, .prefsFile = ""}};
  MenuSceneSym* menu = nullptr;
};

constexpr double kFrame = GameTestContext::kDt;

TEST_F(MenuSceneSymTest, FirstClickStartsThatMachineAtOnceAndStopsNothing) {
  for (const Machine* pick : {&kCarrier, &kTruck}) {
    SCOPED_TRACE(pick->name);
    // Loading again also replaces `menu`, so the second machine is not tested on a selector that
    // already has a selection.
    SetUp();  // a fresh level
    const Machine* other = pick == &kCarrier ? &kTruck : &kCarrier;
    // Without this the check below that the other machine stays on would have nothing to observe.
    other->switchAll(*menu, true);  // the scene may leave the other machine on
    game.click(pick->button);
    EXPECT_TRUE(pick->on(*menu));
    EXPECT_TRUE(pick->panel(*menu));
    EXPECT_FALSE(menu->ifStart_Bool_Compact);
    EXPECT_FALSE(menu->ifStart_Bool_Truck);
    EXPECT_TRUE(other->on(*menu)) << "the first selection stops nothing";
    EXPECT_FALSE(other->panel(*menu));
    EXPECT_EQ(menu->runningSequences("StopCrane_Compac") + menu->runningSequences("Stop_Truck"), 0);

    AudioSource& sound = pick->sound(*menu);
    EXPECT_FALSE(sound.isPlaying());
    double startSound = secondsUntil([&] { return sound.isPlaying(); });
    EXPECT_NEAR(startSound, MenuSceneSym::kStartSoundDelay, kFrame);
    // Together with the line above this allows a sound up to one frame late but not early; the
    // 1e-6 only absorbs rounding in the summed frame times.
    EXPECT_GE(startSound, MenuSceneSym::kStartSoundDelay - 1e-6);
    EXPECT_FALSE(sound.clip) << "the running sound waits for its own delay";
    // Counted from the frame in which the start sound was first heard, so the running sound comes
    // after both delays added together.
    double running = secondsUntil([&] { return sound.clip == menu->engine; });
    EXPECT_NEAR(running, MenuSceneSym::kRunningSoundDelay, kFrame);
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_TRUE(pick->panel(*menu));
  }
}

TEST_F(MenuSceneSymTest, ClickOnTheActiveMachineStartsNothing) {
  for (const Machine* pick : {&kCarrier, &kTruck}) {
    SCOPED_TRACE(pick->name);
    SetUp();
    game.click(pick->button);
    // Lets the start sequences run out, so whatever is counted after the next click belongs to
    // that click.
    game.simulate(1);
    ASSERT_EQ(running(), 0);
    game.click(pick->button);
    // A total of one, with BlockOnClic accounting for it below, rules out a start, stop or switch
    // sequence.
    EXPECT_EQ(running(), 1);
    EXPECT_EQ(menu->runningSequences("BlockOnClic"), 1);
    // False means locked: the flag is true while clicks are accepted.
    EXPECT_FALSE(menu->blockOnClic);
    game.step();
    EXPECT_TRUE(menu->blockOnClic) << "the click lock opens again on the next frame";
    EXPECT_TRUE(pick->on(*menu));
    EXPECT_TRUE(pick->panel(*menu));
  }
}

TEST_F(MenuSceneSymTest, SecondClickInTheSameFrameIsIgnored) {
  // The handlers are called directly inside one frame, so the lock has no chance to reopen between
  // them. The third call repeats the first machine, which shows that the lock holds for both
  // buttons.
  game.inFrame([&] {
    menu->OnClick_Crane_Compact();
    menu->OnClick_Truck();
    menu->OnClick_Crane_Compact();
  });
  EXPECT_EQ(menu->runningSequences("StartCrane_Compact"), 1);
  EXPECT_EQ(menu->runningSequences("Start_Truck") + menu->runningSequences("Truck"), 0);
  EXPECT_EQ(menu->runningSequences("BlockOnClic"), 1);
  EXPECT_FALSE(kTruck.on(*menu));
  game.step();
  game.click(kTruck.button);  // one frame later the lock is open again
  // The carrier is already selected, so this click runs the switch sequence "Truck" and not the
  // first-selection one, "Start_Truck".
  EXPECT_EQ(menu->runningSequences("Truck"), 1);
}

TEST_F(MenuSceneSymTest, SwitchToTheTruckWaitsOneSecond) {
  game.click(kCarrier.button);
  game.simulate(1);
  AudioSource& carrierSound = kCarrier.sound(*menu);
  AudioSource& truckSound = kTruck.sound(*menu);
  ASSERT_TRUE(carrierSound.isPlaying());

  game.click(kTruck.button);
  // Taken before the single step below, so that frame counts towards the measured wait.
  double clickTime = game.time();
  // The click frame: the carrier's engine stops, with the stop sound; the rest follows.
  EXPECT_TRUE(carrierSound.isPlaying()) << "the stop sound plays";
  EXPECT_TRUE(kCarrier.on(*menu));
  EXPECT_TRUE(kCarrier.panel(*menu));
  game.step();
  // Each part is checked by itself, because kCarrier.on() would already be false with only one of
  // them off.
  EXPECT_FALSE(menu->scriptC1->enabled() || menu->scriptC2->enabled() || menu->scriptC4->enabled());
  EXPECT_FALSE(menu->scriptC5->blockRay_Bool);
  EXPECT_FALSE(kCarrier.panel(*menu));
  EXPECT_FALSE(kTruck.on(*menu)) << "no machine is active during the wait";

  // Only guards against the -1 of a timeout; the wait itself is measured from clickTime, since one
  // frame has already gone by.
  ASSERT_GT(secondsUntil([&] { return kTruck.on(*menu); }), 0);
  double sinceClick = game.time() - clickTime;
  EXPECT_NEAR(sinceClick, MenuSceneSym::kSwitchToTruckWait, kFrame);
  EXPECT_GE(sinceClick, MenuSceneSym::kSwitchToTruckWait - 1e-6);
  EXPECT_TRUE(kTruck.panel(*menu));
  EXPECT_FALSE(menu->scriptT1->trucRig->freezePosition.x || menu->scriptT1->trucRig->freezeRotation.y);
  EXPECT_FALSE(truckSound.isPlaying());
  // The sound delays start when the truck becomes active, not at the click, so the start sound is
  // heard after the switch wait plus kStartSoundDelay.
  EXPECT_NEAR(secondsUntil([&] { return truckSound.isPlaying(); }), MenuSceneSym::kStartSoundDelay, kFrame);
  EXPECT_NEAR(secondsUntil([&] { return truckSound.clip == menu->engine; }), MenuSceneSym::kRunningSoundDelay, kFrame);
  game.simulate(1.5);  // the stop sound has ended and the carrier's running sound stays off
  EXPECT_FALSE(carrierSound.isPlaying());
}

TEST_F(MenuSceneSymTest, SwitchToTheCarrierTakesConsecutiveFrames) {
  game.click(kTruck.button);
  game.simulate(1);
  AudioSource& truckSound = kTruck.sound(*menu);
  game.click(kCarrier.button);
  EXPECT_TRUE(truckSound.isPlaying()) << "the truck's stop sound, in the click frame";
  EXPECT_TRUE(kTruck.panel(*menu));
  EXPECT_FALSE(kCarrier.on(*menu));
  // This direction has no wait: one step covers both the stop and the start, where the switch to
  // the truck leaves a gap with neither machine on.
  game.step();  // the next frame: the old panel off and the new one on together
  EXPECT_FALSE(kTruck.on(*menu));
  EXPECT_FALSE(kTruck.panel(*menu));
  EXPECT_TRUE(menu->scriptT1->trucRig->freezePosition.y && menu->scriptT1->trucRig->freezeRotation.z);
  EXPECT_TRUE(kCarrier.on(*menu));
  EXPECT_TRUE(kCarrier.panel(*menu));
}

TEST_F(MenuSceneSymTest, TheInactiveTrucksBodyCannotBePushed) {
  Object* truck = game.object("Truck");
  // A kinematic box of the test's own: it pushes, nothing pushes it.
  Object* pusher = game.scene().createObject("Pusher");
  pusher->setPosition(Vec3(0, 1, -40));
  pusher->addComponent<PhysicsBody>()->isKinematic = true;
  pusher->addComponent<BoxCollider>()->size = Vec3(1.2f, 1, 1.2f);
  // The truck must have settled first, or its own sinking would be measured as a push.
  game.simulate(0.5);                         // everything at rest
  auto push = [&] {
    Vec3 before = truck->position();
    Quat turn = truck->rotation();
    // Starts 3 m to the side and 0.4 m off the truck's origin in z, so a free body would be turned
    // as well as shifted. Sixty steps of 0.05 m bring the pusher level with the truck's starting
    // x.
    pusher->setPosition(before + Vec3(-3, 1.3f, 0.4f));
    for (int i = 0; i < 60; ++i) {  // 3 m sideways through where the truck stands
      pusher->setPosition(pusher->position() + Vec3(0.05f, 0, 0));
      game.step();
    }
    pusher->setPosition(before + Vec3(-3, 1.3f, 30));  // out of the way
    game.simulate(0.5);
    // The absolute value is needed because q and -q are the same rotation; an unchanged rotation
    // gives 1 - 1 = 0.
    return std::pair{glm::distance(truck->position(), before), 1 - std::abs(glm::dot(truck->rotation(), turn))};
  };
  auto [moved, turned] = push();
  EXPECT_EQ(moved, 0) << "frozen in position";
  EXPECT_LT(turned, 1e-6f) << "frozen in rotation (to float rounding)";

  game.click(kTruck.button);
  ASSERT_FALSE(menu->scriptT1->trucRig->frozen());
  auto [movedActive, turnedActive] = push();
  EXPECT_GT(movedActive, 0.5) << "once active it moves freely";

  game.click(kCarrier.button);  // the truck is frozen again where it now stands
  // The freeze comes with the frame after the click, so it can't be asserted before this step.
  game.step();
  ASSERT_TRUE(menu->scriptT1->trucRig->frozen());
  EXPECT_LT(push().first, 1e-6f) << "frozen again (to float rounding)";
}

TEST_F(MenuSceneSymTest, MenuAndInfoKeysEachReleasedAlone) {
  // One letter per canvas in a fixed order, with a dash for a hidden one: "MII---" is the menu and
  // both info canvases shown, and the window and both machine canvases hidden.
  auto shown = [&] {
    return std::string(menu->menuCanvas->enabled() ? "M" : "-") + (menu->infoCraneCompact->enabled() ? "I" : "-") +
           (menu->infoTruck->enabled() ? "I" : "-") + (menu->window->enabled() ? "W" : "-") +
           (menu->craneCompact->enabled() ? "C" : "-") + (menu->truck->enabled() ? "T" : "-");
  };
  ASSERT_EQ(shown(), "---WCT");
  struct Step {
    const char* what;
    Key MenuSceneSym::*key;
    bool down;
    const char* expected;
  };
  // The rows run in order, each from the state the last one left. They show that the canvases
  // follow key changes and not held keys: "info up, menu held" hides the menu although its key is
  // still down, and "menu up" then changes nothing.
  const Step steps[] = {
      {"menu down", &MenuSceneSym::onMenu, true, "M--WCT"},
      {"info down", &MenuSceneSym::infoKey, true, "MII---"},
      {"menu up, info held", &MenuSceneSym::onMenu, false, "-II---"},
      {"info up", &MenuSceneSym::infoKey, false, "---WCT"},
      {"info down again", &MenuSceneSym::infoKey, true, "MII---"},
      {"menu down, info held", &MenuSceneSym::onMenu, true, "MII---"},
      {"info up, menu held", &MenuSceneSym::infoKey, false, "---WCT"},
      {"menu up", &MenuSceneSym::onMenu, false, "---WCT"},
  };
  for (const Step& s : steps) {
    game.setKey(menu->*s.key, s.down);
    game.step();
    EXPECT_EQ(shown(), s.expected) << s.what;
    game.step();  // held keys change nothing more
    EXPECT_EQ(shown(), s.expected) << s.what << ", one frame on";
  }
}

}  // namespace
}  // namespace halvaro::test
