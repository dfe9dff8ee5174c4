// Pausing a level and leaving it: the pause toggle, and the time scale the next scene
// starts with through each way out.
#include "scene/PauseGame.h"
#include "tests/scene/GameTestContext.h"

namespace halvaro::test {
namespace {

// Presses the pause and exit buttons of a level and checks the pause flag, panel, caption and
// engine time scale after each. The time scale belongs to the engine and outlives a scene, while
// the pause flag belongs to the scene's own PauseGame, so the tests follow both across scene
// loads.
TEST(PauseGame, TwoPressesReturnToRunning) {
  GameTestContext game;
  game.loadScene("Level1");
  game.step();
  PauseGame* pause = game.first<PauseGame>();
  ASSERT_NE(pause, nullptr);
  EXPECT_FALSE(pause->pausepanel->activeSelf()) << "the panel is hidden when the level starts";
  struct State {
    bool paused;
    float timeScale;
    const char* caption;
  };
  // An odd number of presses leaves the game paused, which the time check after the loop relies
  // on.
  for (State s : {State{true, 0, "UnPause"}, State{false, 1, "Pause"}, State{true, 0, "UnPause"}}) {
    game.click("Hud/PauseButton");
    EXPECT_EQ(pause->isPause, s.paused);
    EXPECT_EQ(pause->pausepanel->activeSelf(), s.paused);
    EXPECT_EQ(game.engine->timeScale(), s.timeScale);
    EXPECT_EQ(pause->pausa->text, s.caption);
  }
  double before = game.time();
  game.simulate(0.5);
  EXPECT_EQ(game.time(), before) << "paused: no scaled time passes";
}

TEST(PauseGame, TimeScaleAfterLeavingAPausedLevel) {
  struct Exit {
    const char* button;
    const char* scene;
    float timeScale;
  };
  // Each exit gets its own engine, so the time scale left by one cannot reach the other. The first
  // sets it back to 1, the second carries the 0 into the next scene.
  for (Exit e : {Exit{"Panels/PausePanel/Box/Levels", "MenuNiveles", 1},     // BtnSimpleLoadScene
                 Exit{"Panels/PausePanel/Box/MainMenu", "MainMenu", 0}}) {  // AbrirEscena
    SCOPED_TRACE(e.button);
    GameTestContext game;
    game.loadScene("Level1");
    game.step();
    game.click("Hud/PauseButton");
    ASSERT_EQ(game.engine->timeScale(), 0);
    game.click(e.button);
    EXPECT_EQ(game.scene().name(), e.scene);
    EXPECT_EQ(game.engine->timeScale(), e.timeScale);
  }
}

TEST(PauseGame, ANewLevelStartsUnpausedInItsOwnState) {
  GameTestContext game;
  game.loadScene("Level1");
  game.step();
  game.click("Hud/PauseButton");
  game.click("Panels/PausePanel/Box/MainMenu");  // time stays stopped in the menu
  game.click("MenuCanvas/Play");                 // BtnSimpleLoadScene: time runs again
  game.click("LevelCanvas/Levels/Level1");
  ASSERT_EQ(game.scene().name(), "Level1");
  // Fetched after the last load, since the component belongs to the newly loaded scene.
  PauseGame* pause = game.first<PauseGame>();
  EXPECT_FALSE(pause->isPause);
  EXPECT_EQ(game.engine->timeScale(), 1);
  // Had the old paused state carried over, this press would unpause instead.
  game.click("Hud/PauseButton");
  EXPECT_TRUE(pause->isPause) << "the first press of a scene always pauses";
}

}  // namespace
}  // namespace halvaro::test
