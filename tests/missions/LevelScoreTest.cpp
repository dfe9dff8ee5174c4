// The level clock, the stars and best time of a won level, and the records on the
// level menu, kept in the stored settings beside the level progress.
#include <filesystem>
#include <fstream>
#include <limits>

#include "app/HeadlessGame.h"
#include "missions/LevelRecordStore.h"
#include "missions/LevelScore.h"
#include "missions/LevelTimer.h"
#include "missions/LevelsManagment.h"
#include "tests/GameFiles.h"
#include "tests/scene/GameTestContext.h"

namespace halvaro::test {
namespace {

namespace fs = std::filesystem;
const char* kProgressKey = LevelsManagment::kStoredKey;

std::string text(GameTestContext& game, const std::string& path) { return game.find<Text>(path)->text; }

// Plays `level` to its win in `seconds` of clock: Start on the card, then the win panel
// shows as the goal shows it.
void win(GameTestContext& game, int level, float seconds) {
  game.loadScene("Level" + std::to_string(level));
  game.step();
  game.click("ObjectiveCard/Box/Start");
  auto* timer = game.first<LevelTimer>();
  game.inFrame([&] {
    timer->elapsed = seconds;
    game.object("Panels/WinPanel")->setActive(true);
  });
  game.step();
}

TEST(LevelTimer, WaitsForTheCardStopsInPauseAndAtTheEnd) {
  GameTestContext game;
  game.loadScene("Level1");
  game.simulate(1.0);
  auto* timer = game.first<LevelTimer>();
  EXPECT_EQ(timer->elapsed, 0) << "the clock waits while the objective card shows";
  EXPECT_TRUE(game.object("ObjectiveCard")->activeSelf());
  game.click("ObjectiveCard/Box/Start");
  EXPECT_FALSE(game.object("ObjectiveCard")->activeSelf());
  game.simulate(2.0);
  EXPECT_NEAR(timer->elapsed, 2.0, 0.05);
  EXPECT_EQ(text(game, "Hud/Clock/Time").substr(0, 5), "0:02.");
  game.click("Hud/PauseButton");
  game.simulate(1.0);
  EXPECT_NEAR(timer->elapsed, 2.0, 0.05) << "a pause stops the clock";
  game.click("Panels/PausePanel/Box/Resume");
  game.simulate(1.0);
  game.inFrame([&] { game.object("Panels/LostPanel")->setActive(true); });
  float atLoss = timer->elapsed;
  EXPECT_NEAR(atLoss, 3.0, 0.1);
  game.simulate(1.0);
  EXPECT_EQ(timer->elapsed, atLoss) << "the clock stops for good at the loss";
}

// A desktop or gamepad player starts the level from the card without the mouse: the key
// taps the card's Start button through the HUD, as a finger would.
TEST(LevelTimer, ReturnOrThePadsAStartsTheLevelFromTheCard) {
  for (bool pad : {false, true}) {
    SCOPED_TRACE(pad ? "gamepad A" : "Return");
    HeadlessGame game;
    std::string err;
    ASSERT_TRUE(game.start(headlessOptions(), &err, gameFolders().data + "/bindings.json")) << err;
    ASSERT_TRUE(game.engine->loadScene("Level1", &err)) << err;
    game.step();
    RawInput& raw = game.engine->input().raw();
    raw.gamepad.connected = pad;
    bool& down = pad ? raw.gamepad.buttons[static_cast<int>(GamepadButton::A)] : raw.keys[keyFromName("Return")->code];
    down = true;
    game.step(2);
    down = false;
    game.simulate(1.0);
    EXPECT_FALSE(game.scene().find("ObjectiveCard")->activeSelf());
    EXPECT_NEAR(game.scene().findComponent<LevelTimer>()->elapsed, 1.0, 0.1) << "the clock runs";
  }
}

TEST(LevelScore, StarsAgainstTheParTimesAndTheBestTimeKept) {
  // Level 1's pars: three stars at 240 s or less, two at 420 s or less.
  struct Run {
    float seconds;
    const char* stars;
    const char* best;
    int storedMs, storedStars;
  };
  GameTestContext game;
  game.engine->prefs().setInt(kProgressKey, 4);
  for (Run r : {Run{300, "\u2605\u2605\u2606", "New best!", 300000, 2}, Run{500, "\u2605\u2606\u2606", "Best 5:00.0", 300000, 2},
                Run{420, "\u2605\u2605\u2606", "Best 5:00.0", 300000, 2}, Run{240, "\u2605\u2605\u2605", "New best!", 240000, 3},
                Run{241.5f, "\u2605\u2605\u2606", "Best 4:00.0", 240000, 3}}) {
    win(game, 1, r.seconds);
    EXPECT_EQ(text(game, "Panels/WinPanel/Box/Time"), "Time " + LevelRecordStore::formatTime(r.seconds));
    EXPECT_EQ(text(game, "Panels/WinPanel/Box/Stars"), r.stars) << r.seconds << " s";
    EXPECT_EQ(text(game, "Panels/WinPanel/Box/Best"), r.best) << r.seconds << " s";
    Prefs& prefs = game.engine->prefs();
    EXPECT_EQ(prefs.getInt("LevelBestMs1"), r.storedMs) << r.seconds << " s";
    EXPECT_EQ(prefs.getInt("LevelStars1"), r.storedStars) << r.seconds << " s";
    // Next stores the level reached; the record never touches the progress key.
    game.click("Panels/WinPanel/Box/Next");
    game.step();
    EXPECT_EQ(prefs.getInt(kProgressKey), 4) << "the unlocked level is never lowered";
  }
}

TEST(LevelScore, TimesShowAsMinutesSecondsAndTenths) {
  const struct {
    float seconds;
    const char* shown;
  } cases[] = {{0, "0:00.0"},       {9.96f, "0:09.9"},  {59.99f, "0:59.9"},
               {60, "1:00.0"},      {605.5f, "10:05.5"}, {-3, "0:00.0"},
               {std::numeric_limits<float>::quiet_NaN(), "0:00.0"}};
  for (const auto& c : cases) EXPECT_EQ(LevelRecordStore::formatTime(c.seconds), c.shown) << c.seconds;
}

// A clock run on past any record (frames of huge times, as a hostile replay holds) shows
// and stores the longest record: not a time wrapped through int, nor a record of 1 ms.
TEST(LevelScore, AClockPastTheLongestRecordIsTheLongest) {
  for (float seconds : {1e30f, std::numeric_limits<float>::infinity()}) {
    GameTestContext game;
    win(game, 1, seconds);
    EXPECT_EQ(text(game, "Panels/WinPanel/Box/Time"), "Time 6000:00.0") << seconds;
    EXPECT_EQ(game.engine->prefs().getInt("LevelBestMs1"), LevelRecordStore::kMaxMs) << seconds;
  }
}

TEST(LevelScore, RecordsAreKeptAcrossRunsAndShownOnTheLevelMenu) {
  std::string dir = ::testing::TempDir() + "halvaro_records";
  fs::remove_all(dir);
  std::string file = dir + "/prefs.json";
  {
    GameTestContext game({.prefsFile = file});
    win(game, 2, 65.3f);
    game.click("Panels/WinPanel/Box/Next");
    game.step();
  }
  GameTestContext again({.prefsFile = file});
  again.loadScene("MenuNiveles");
  again.step();
  EXPECT_EQ(again.engine->prefs().getInt(kProgressKey), 2);
  EXPECT_EQ(text(again, "LevelCanvas/Levels/Level2/Record"), "1:05.3\n\u2605\u2605\u2605");
  EXPECT_EQ(text(again, "LevelCanvas/Levels/Level1/Record"), "-") << "no record for a level not won";
  EXPECT_TRUE(again.find<Button>("LevelCanvas/Levels/Level3")->interactable);
}

TEST(LevelScore, ACorruptRecordIsRefusedWithOneWarningAndTheRestKept) {
  GameTestContext game;
  std::vector<std::string> warnings;
  Log::Sink old = Log::setSink([&](LogLevel l, const std::string& m) {
    if (l == LogLevel::Warning) warnings.push_back(m);
  });
  Prefs& prefs = game.engine->prefs();
  prefs.setInt(kProgressKey, 3);
  prefs.setInt("LevelBestMs1", 90000);
  prefs.setInt("LevelStars1", 3);
  prefs.setInt("LevelBestMs2", -40);  // no time is below zero
  prefs.setInt("LevelStars2", 2);
  game.loadScene("MenuNiveles");
  game.step();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("\"LevelBestMs2\""), std::string::npos) << warnings[0];
  EXPECT_EQ(text(game, "LevelCanvas/Levels/Level1/Record"), "1:30.0\n\u2605\u2605\u2605");
  EXPECT_EQ(text(game, "LevelCanvas/Levels/Level2/Record"), "-\n\u2605\u2605\u2606") << "its stars stand";
  EXPECT_EQ(prefs.getInt(kProgressKey), 3);
  EXPECT_EQ(prefs.getInt("LevelBestMs2"), -40) << "refused, not rewritten, until a run replaces it";
  // The next win of that level stores a sound record over it.
  win(game, 2, 400);
  EXPECT_EQ(prefs.getInt("LevelBestMs2"), 400000);
  EXPECT_EQ(prefs.getInt("LevelStars2"), 2);
  EXPECT_EQ(text(game, "Panels/WinPanel/Box/Best"), "New best!");
  Log::setSink(old);
}

TEST(LevelScore, ARecordThatIsNoNumberLosesNothingElseStored) {
  std::string dir = ::testing::TempDir() + "halvaro_records_damaged";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string file = dir + "/prefs.json";
  std::ofstream(file) << R"({"CurrentLvlMaxKey": 3, "LevelBestMs1": "fast", "LevelStars1": 2})";
  std::vector<std::string> warnings;
  Log::Sink old = Log::setSink([&](LogLevel l, const std::string& m) {
    if (l == LogLevel::Warning && m.find("stored settings") != std::string::npos) warnings.push_back(m);
  });
  GameTestContext game({.prefsFile = file});
  game.loadScene("MenuNiveles");
  game.step();
  Log::setSink(old);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("\"LevelBestMs1\""), std::string::npos) << warnings[0];
  EXPECT_EQ(game.engine->prefs().getInt(kProgressKey), 3);
  EXPECT_TRUE(game.find<Button>("LevelCanvas/Levels/Level4")->interactable);
  EXPECT_EQ(text(game, "LevelCanvas/Levels/Level1/Record"), "-\n\u2605\u2605\u2606");
  EXPECT_EQ(Prefs(file).getInt(kProgressKey), 3) << "the sound keys are stored again";
}

}  // namespace
}  // namespace halvaro::test
