// The outriggers' sounds heard on a loopback device: the motor loop while a beam or jack
// moves (and not while a held axis moves nothing), its run-down when they stop, and the
// thud of a pad set under its jack but not of one stowed.
#include <string>

#include "outriggers/OutriggerSounds.h"
#include "outriggers/ZKTCompactSupport.h"
#include "crane/ZKTCompactCrane.h"
#include "scene/MenuSceneSym.h"
#include "tests/NoDevice.h"
#include "tests/scene/GameTestContext.h"

namespace halvaro::test {
namespace {

class OutriggerSoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game.output || !game.output->device().isLoopback()) HALVARO_NO_DEVICE("no OpenAL loopback device");
    ASSERT_NO_FATAL_FAILURE(game.loadScene("CraneTest"));
    game.step();
    game.first<MenuSceneSym>()->OnClick_Crane_Compact();
    game.simulate(1.0);
    tap("PanelGrua");
    ASSERT_TRUE(game.first<ZKTCompactCrane>()->onCraneCom_Bool);
    sounds = game.first<OutriggerSounds>();
    ASSERT_TRUE(sounds);
    // The FL corner picked with a finger on its button.
    Vec2 at;
    std::string why;
    ASSERT_TRUE(game.engine->aimAtButton(*game.object("Carrier/CanvasCompact/PanelPatas/Corners/FL"), &at, &why))
        << why;
    game.engine->input().raw().fingers.push_back({1, at});
    game.step();
    game.engine->input().raw().fingers.clear();
    game.step();
    ASSERT_FALSE(game.first<ZKTCompactSupport>()->FL_Bool);
  }
  void tap(const char* button) {
    game.scene().controls().setScriptButton(button, true);
    game.step();
    game.scene().controls().setScriptButton(button, false);
    game.step();
  }
  void hold(const char* axis, float value, double seconds) {
    game.scene().controls().setScriptAxis(axis, value);
    game.simulate(seconds);
  }
  bool motor() { return sounds->motor->isPlaying(); }
  bool stop() { return sounds->stop->isPlaying(); }
  bool thud() { return sounds->pad->isPlaying(); }

  GameTestContext game{{.sound = true, .prefsFile = ""}};
  OutriggerSounds* sounds = nullptr;
};

TEST_F(OutriggerSoundsTest, TheMotorRunsOnlyWhileSomethingMovesAndRunsDownOnceWhenItStops) {
  hold("HorizPatas", -1, 0.5);  // the beam is in already: nothing moves
  EXPECT_FALSE(motor());
  EXPECT_FALSE(stop());
  hold("HorizPatas", 1, 0.1);
  EXPECT_TRUE(motor());
  game.simulate(2.0);
  EXPECT_TRUE(motor()) << "a loop, for as long as the beam moves";
  hold("HorizPatas", 0, 2.0 / 60);
  EXPECT_FALSE(motor());
  EXPECT_TRUE(stop());
  game.simulate(3.0);
  EXPECT_FALSE(stop()) << "the run-down plays once";
  // A jack lowered to its end with the axis still held: the motor stops at the end.
  hold("VertiPatas", -1, 1.0);
  EXPECT_TRUE(motor());
  game.simulate(3.0);  // 0.6 m of travel at 0.2 m/s
  EXPECT_FALSE(motor()) << "held at the end of travel, nothing moves";
  hold("VertiPatas", 0, 0);
}

TEST_F(OutriggerSoundsTest, APadThudsWhenSetUnderItsJackButNotWhenStowed) {
  hold("HorizPatas", 1, 5.0);  // 1 m out: far enough for a pad
  hold("HorizPatas", 0, 3.0);
  ASSERT_FALSE(thud());
  tap("ButtonU");
  EXPECT_TRUE(thud());
  game.simulate(3.0);
  ASSERT_FALSE(thud());
  tap("ButtonU");
  EXPECT_TRUE(game.first<ZKTCompactSupport>()->detalsSupport) << "stowed";
  EXPECT_FALSE(thud());
}

}  // namespace
}  // namespace halvaro::test
