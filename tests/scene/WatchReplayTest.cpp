// "Watch replay" on the win panel of the first level: the run is played back in the
// level at any speed, or left early, and the game comes back to the win panel in the
// state it was in, its stored progress untouched; then the panel works as before.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/render/ReplayViewer.h"
#include "engine/tools/InputRecorder.h"
#include "engine/tools/Inspector.h"
#include "engine/tools/Script.h"
#include "tests/scene/GameTestContext.h"

namespace halvaro::test {
namespace {

// The first level played to its win, recorded, and "Watch replay" pressed.
struct WonLevel {
  GameTestContext game;
  InputRecorder recorder;
  Script script;
  int frame = 0;

  WonLevel() {
    game.loadScene("Level1");
    recorder.begin(*game.engine);
    std::string err, text = "158.2 click Panels/WinPanel/Box/Watch\n";
    std::ifstream in(testsDir() + "/levels/level1_win.txt");
    for (std::string line; std::getline(in, line);)  // the win, without its Next
      if (line.find("Box/Next") == std::string::npos && line.find("Level2") == std::string::npos) text += line + "\n";
    EXPECT_TRUE(script.parse(text, "win", &err)) << err;
    std::ostringstream log;
    while (!script.done()) {
      script.runInputs(frame * GameTestContext::kDt, *game.engine);
      game.step();
      script.runChecks(frame++ * GameTestContext::kDt, *game.engine, log);
    }
    EXPECT_TRUE(script.failures().empty()) << script.failures()[0];
    for (int i = 0; i < 3; ++i, ++frame) {  // the tap lifts: the press lands
      script.runInputs(frame * GameTestContext::kDt, *game.engine);
      game.step();
    }
  }
  bool winPanelShown() { return game.object("Panels/WinPanel")->activeInHierarchy(); }
};

TEST(WatchReplayTest, WatchingAtAnySpeedOrLeavingComesBackToTheWinPanelAsItWas) {
  struct Case {
    float speed;
    int leaveAfter;  // display frames, -1: to the end
  } cases[] = {{1, -1}, {2, -1}, {4, -1}, {1, 30}};
  for (const Case& c : cases) {
    WonLevel won;
    ASSERT_TRUE(won.winPanelShown());
    ASSERT_TRUE(won.recorder.takeWatchRequest()) << "the button asks to watch";
    const uint64_t before = sceneHash(won.game.scene());
    Replay replay = won.recorder.snapshot(*won.game.engine);
    ReplayViewer viewer(*won.game.engine, *won.game.display);
    std::string err;
    ASSERT_TRUE(viewer.start(replay, "this run", &err)) << err;
    viewer.setSpeed(c.speed);
    int shown = 0;
    while (viewer.frame(1 / 60.0f)) {
      EXPECT_FALSE(won.recorder.takeWatchRequest()) << "the playback's own press asks for nothing";
      if (++shown == c.leaveAfter) viewer.apply(ReplayViewer::Action::Leave);
    }
    EXPECT_EQ(sceneHash(won.game.scene()), before) << "speed " << c.speed << ", leave after " << c.leaveAfter;
    EXPECT_TRUE(won.winPanelShown());
    const double recorded = won.frame;  // the whole run, at one display frame a step
    if (c.leaveAfter < 0) {
      EXPECT_NEAR(shown, recorded / c.speed, recorded / c.speed * 0.1 + 3) << "frames shown at " << c.speed << "x";
    }
    EXPECT_EQ(won.game.engine->prefs().getInt("CurrentLvlMaxKey", -1), -1) << "nothing stored by the playback";
    EXPECT_EQ(won.game.engine->inputTap(), &won.recorder) << "the run's recording goes on";
  }
}

TEST(WatchReplayTest, AfterWatchingTheWinPanelStoresTheLevel) {
  WonLevel won;
  ASSERT_TRUE(won.recorder.takeWatchRequest());
  ReplayViewer viewer(*won.game.engine, *won.game.display);
  std::string err;
  ASSERT_TRUE(viewer.start(won.recorder.snapshot(*won.game.engine), "this run", &err)) << err;
  viewer.setSpeed(4);
  while (viewer.frame(1 / 60.0f)) {
  }
  Script next;
  ASSERT_TRUE(next.parse("0 click Panels/WinPanel/Box/Next\n", "next", &err)) << err;
  for (int i = 0; i < 3; ++i) {
    next.runInputs(i * GameTestContext::kDt, *won.game.engine);
    won.game.step();
  }
  EXPECT_TRUE(next.failures().empty()) << next.failures()[0];
  EXPECT_EQ(won.game.engine->prefs().getInt("CurrentLvlMaxKey", -1), 1);
  EXPECT_EQ(won.game.scene().name(), "MenuNiveles");
}

}  // namespace
}  // namespace halvaro::test
