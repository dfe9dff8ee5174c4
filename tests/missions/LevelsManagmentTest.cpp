// Level progress in the stored settings and the level menu that shows it.
#include <climits>
#include <filesystem>

#include "missions/LevelsManagment.h"
#include "tests/scene/GameTestContext.h"

namespace halvaro::test {
namespace {

constexpr int kButtons = 5;  // the level menu's buttons
const char* kKey = LevelsManagment::kStoredKey;

// Each button as "U" (interactable, white caption, no lock) or "L" (not interactable,
// grey caption, lock shown); "?" for any other mix.
std::string look(GameTestContext& game) {
  // Built left to right, so character n of the result stands for button Level n.
  std::string s;
  for (int i = 1; i <= kButtons; ++i) {
    Object* b = game.object("LevelCanvas/Levels/Level" + std::to_string(i));
    bool interactable = b->getComponent<Button>()->interactable;
    // The parts are found by child index, 1 for the caption and 2 for the lock, so reordering a
    // button's children in the scene breaks this helper.
    Color32 caption = b->child(1)->getComponent<Text>()->color;
    bool lock = b->child(2)->activeSelf();
    if (interactable && caption == Color32{255, 255, 255, 255} && !lock) s += "U";
    else if (!interactable && caption == Color32{128, 128, 128, 255} && lock) s += "L";
    else s += "?";
  }
  return s;
}

// A stored level n leaves buttons 1 to n + 1 open: 2 gives "UUULL". From 4 up all five are open,
// and 99 is still read as 99, not cut down to the number of buttons.
TEST(LevelsManagment, TheLevelMenuShowsWhatIsStored) {
  struct Case {
    int stored;
    const char* expected;
    int level;  // CurrentLvlMax as read
  };
  // A negative value (a damaged or hand-edited store) reads as 0, with a warning.
  for (Case c : {Case{0, "ULLLL", 0}, Case{2, "UUULL", 2}, Case{4, "UUUUU", 4}, Case{99, "UUUUU", 99},
                 Case{-1, "ULLLL", 0}, Case{INT_MIN, "ULLLL", 0}}) {
    // A new game for each case, so no stored value or button state carries over from the one
    // before.
    GameTestContext game;
    game.engine->prefs().setInt(kKey, c.stored);
    std::vector<std::string> warnings;
    // Keeps only warnings that name the key, so unrelated ones don't upset the count below.
    auto old = Log::setSink([&](LogLevel l, const std::string& m) {
      if (l == LogLevel::Warning && m.find(kKey) != std::string::npos) warnings.push_back(m);
    });
    game.loadScene("MenuNiveles");
    game.step();
    // The sink holds a reference to `warnings`, which ends with this pass of the loop, so the old
    // sink goes back first.
    Log::setSink(old);
    EXPECT_EQ(look(game), c.expected) << "stored " << c.stored;
    EXPECT_EQ(game.first<LevelsManagment>()->CurrentLvlMax, c.level) << "stored " << c.stored;
    EXPECT_EQ(warnings.size(), c.stored < 0 ? 1u : 0u) << "stored " << c.stored;
  }
}

TEST(LevelsManagment, WithNoStoredKeyTheButtonsKeepTheSceneLook) {
  GameTestContext game;
  game.loadScene("MenuNiveles");
  // Change the authored look first: a menu with no key must leave it alone.
  game.object("LevelCanvas/Levels/Level3")->child(2)->setActive(false);
  game.step();
  // Level3 is still grey and not interactable but has lost its lock, hence "?". A menu that
  // repainted its buttons would have turned it back to "L".
  EXPECT_EQ(look(game), "UL?LL");
  EXPECT_EQ(game.first<LevelsManagment>()->CurrentLvlMax, 0);
  EXPECT_FALSE(game.engine->prefs().hasKey(kKey)) << "reading writes nothing";
}

// The result is the larger of the stored level and the scene's levelNumber: 0 rises to 1, while 3
// stays 3.
TEST(LevelsManagment, IncreaseLvlNeverLowersTheStoredLevel) {
  struct Case {
    int stored;  // -1: no key yet
    int after;   // Level1 stores its levelNumber, 1
  };
  for (Case c : {Case{-1, 1}, Case{0, 1}, Case{1, 1}, Case{3, 3}}) {
    GameTestContext game;
    // -1 must leave the key absent, since storing it would test a negative value instead.
    if (c.stored >= 0) game.engine->prefs().setInt(kKey, c.stored);
    game.loadScene("Level1");
    game.step();
    auto* progress = game.first<LevelsManagment>();
    ASSERT_EQ(progress->levelNumber, 1);
    game.inFrame([&] { progress->IncreaseLvl(); });
    // The fallback -7 matches no expected value, so a key that was never written can't pass.
    EXPECT_EQ(game.engine->prefs().getInt(kKey, -7), c.after) << "stored " << c.stored;
    EXPECT_EQ(progress->CurrentLvlMax, c.after);
  }
}

TEST(LevelsManagment, ResetWipesEveryKeyBehindAConfirmation) {
  GameTestContext game;
  Prefs& prefs = game.engine->prefs();
  prefs.setInt(kKey, 3);
  // A key that has nothing to do with levels, to show that the reset clears the whole store.
  prefs.setInt("SoundVolume", 7);
  game.loadScene("MenuNiveles");
  game.step();
  ASSERT_EQ(look(game), "UUUUL");
  Object* confirm = game.object("LevelCanvas/ConfirmReset");
  ASSERT_FALSE(confirm->activeSelf());
  game.click("LevelCanvas/Reset");
  EXPECT_TRUE(confirm->activeSelf());
  game.click("LevelCanvas/ConfirmReset/Box/No");
  EXPECT_FALSE(confirm->activeSelf());
  EXPECT_EQ(prefs.getInt(kKey), 3) << "cancelled";
  game.click("LevelCanvas/Reset");
  game.click("LevelCanvas/ConfirmReset/Box/Yes");
  EXPECT_FALSE(confirm->activeSelf());
  EXPECT_FALSE(prefs.hasKey("SoundVolume"));
  // The level key exists again after the wipe, holding 0, so it was written anew and not merely
  // left out.
  ASSERT_TRUE(prefs.hasKey(kKey));
  EXPECT_EQ(prefs.getInt(kKey, -7), 0);
  EXPECT_EQ(look(game), "ULLLL");
}

TEST(LevelsManagment, ASecondOneDestroysItsOwnObject) {
  GameTestContext game;
  game.loadText(R"({ "objects": [
    { "name": "First", "components": [ { "type": "LevelsManagment", "levelNumber": 1 } ] },
    { "name": "Second", "children": [ { "name": "Child" } ],
      "components": [ { "type": "LevelsManagment", "levelNumber": 2 } ] } ] })");
  // The duplicate is looked up only after a frame has run.
  game.step();
  EXPECT_NE(game.object("First"), nullptr);
  EXPECT_EQ(game.object("Second"), nullptr);
  ASSERT_TRUE(LevelsManagment::instance);
  EXPECT_EQ(&LevelsManagment::instance->object(), game.object("First"));
  game.loadScene("MenuNiveles");  // the old scene's one is gone with its scene
  game.step();
  // An instance left over from the old scene would make the menu's own component count as the
  // second one.
  EXPECT_EQ(LevelsManagment::instance.get(), game.first<LevelsManagment>());
}

TEST(LevelsManagment, LogsTheSceneOutsideTheMenuAndTheNewLevel) {
  // Declared before the game and filled from before its creation, so lines logged while the scene
  // loads are caught too.
  std::vector<std::string> lines;
  Log::Sink old = Log::setSink([&](LogLevel, const std::string& m) { lines.push_back(m); });
  GameTestContext game;
  game.loadScene("Level1");
  game.step();
  game.inFrame([&] { game.first<LevelsManagment>()->IncreaseLvl(); });
  Log::setSink(old);
  std::vector<std::string> mine;
  for (auto& l : lines)
    if (l == "Level1" || l == "1") mine.push_back(l);
  // Compares order as well as count: the scene's name twice, then the new level.
  EXPECT_EQ(mine, (std::vector<std::string>{"Level1", "Level1", "1"}));
}

TEST(LevelsManagment, ProgressOutlivesTheRun) {
  std::string dir = testing::TempDir() + "/levels_progress";
  // A store left by an earlier run would already hold progress and could hide a failure to save.
  std::filesystem::remove_all(dir);
  std::string file = dir + "/prefs.json";
  {
    GameTestContext run({.prefsFile = file});
    run.loadScene("Level1");
    run.step();
    // The win panel is shown by hand, in a posted call that the next step runs, so the level
    // needn't be played.
    run.engine->post([&] { run.object("Panels/WinPanel")->setActive(true); });
    run.step();
    run.click("Panels/WinPanel/Box/Next");  // IncreaseLvl, then the level menu
    run.step();
    EXPECT_EQ(run.scene().name(), "MenuNiveles");
    EXPECT_EQ(look(run), "UULLL");
  }
  // The first game has ended with its block, so this one can know the level only from the file.
  GameTestContext next({.prefsFile = file});
  next.loadScene("MenuNiveles");
  next.step();
  EXPECT_EQ(look(next), "UULLL");
}

}  // namespace
}  // namespace halvaro::test
