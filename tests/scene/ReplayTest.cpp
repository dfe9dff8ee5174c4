// Runs recorded and played back in a fresh engine end in the same state, bit for bit:
// random input (keys, fingers, pointer, wheel, gamepad, uneven frame times) on every
// level, and a playback leaves the stored progress alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/tools/InputRecorder.h"
#include "engine/tools/Inspector.h"
#include "engine/tools/ReplayPlayer.h"
#include "engine/tools/Script.h"
#include "tests/scene/GameTestContext.h"

namespace halvaro::test {
namespace {

// A player who presses anything: keys of the bindings, up to two fingers anywhere on
// the screen (the HUD's buttons and sticks among them), the mouse, the gamepad.
class RandomPlayer {
 public:
  explicit RandomPlayer(unsigned seed) : rng_(seed) {}

  // Sets the next frame's raw input; returns its frame time (seconds).
  float next(RawInput& raw) {
    static const char* keys[] = {"W", "A", "S", "D", "Space", "C", "P", "U", "H", "E", "Q", "R", "F",
                                 "Return", "PageUp", "PageDown", "Z", "L", "K", "Mouse0", "Mouse1"};
    if (chance(0.08)) {
      auto k = keyFromName(keys[pick(std::size(keys))]);
      raw.keys[k->code] = !raw.keys[k->code];
    }
    if (chance(0.3)) raw.pointer = {uniform(0, 1280), uniform(0, 720)};
    raw.scroll = chance(0.02) ? uniform(-2, 2) : 0;
    if (chance(0.06)) {  // a finger lands or lifts
      if (raw.fingers.size() < 2 && chance(0.6)) raw.fingers.push_back({nextFinger_++, {uniform(0, 1280), uniform(0, 720)}});
      else if (!raw.fingers.empty()) raw.fingers.erase(raw.fingers.begin() + pick(raw.fingers.size()));
    }
    for (auto& f : raw.fingers)
      if (chance(0.3)) f.position += Vec2(uniform(-30, 30), uniform(-30, 30));
    raw.gamepad.connected = true;
    if (chance(0.05)) raw.gamepad.axes[pick(raw.gamepad.axes.size())] = uniform(-1, 1);
    if (chance(0.03)) {
      size_t b = pick(raw.gamepad.buttons.size());
      raw.gamepad.buttons[b] = !raw.gamepad.buttons[b];
    }
    return static_cast<float>(uniform(1.0 / 90, 1.0 / 20));  // a desktop's uneven frames
  }

 private:
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
  size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
  std::mt19937 rng_;
  int nextFinger_ = 1;
};

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class RandomRunTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RandomRunTest, FiveMinutesOfRandomInputPlayBackToTheSameState) {
  Replay replay;
  uint64_t recorded = 0;
  {
    GameTestContext live;
    live.loadScene(GetParam());
    InputRecorder recorder;
    recorder.begin(*live.engine);
    RandomPlayer player(std::hash<std::string>{}(GetParam()));
    for (double t = 0; t < 300;) {
      const float dt = player.next(live.engine->input().raw());
      live.engine->runFrame(dt);
      t += dt;
    }
    recorded = sceneHash(live.scene());
    replay = recorder.finish(*live.engine);
    ASSERT_EQ(replay.endHash, recorded);
    ASSERT_GT(replay.header.files.size(), 1u) << "the level and its prefabs";
  }
  // Through the file's text, as another process would read it.
  Replay read;
  std::string err;
  ASSERT_TRUE(Replay::parse(replay.text(), "random.rpl", &read, &err)) << err;

  GameTestContext again;
  ReplayPlayer player;
  ASSERT_TRUE(player.start(*again.engine, read, "random.rpl", &err)) << err;
  while (!player.done()) again.engine->runFrame(0.5f);  // the replay's frame times, not this one
  EXPECT_EQ(sceneHash(again.scene()), recorded) << GetParam() << " drifted from its recorded run";
}

// A run too long to keep is dropped once, with one warning, and the level goes on: the
// memory it held is given back instead of growing for as long as the level runs.
TEST(ReplayRecordingTest, ARunPastTheSizeCapGoesOnUnrecorded) {
  GameTestContext live;
  live.loadScene("Level1");
  InputRecorder recorder(64 * 1024);
  recorder.begin(*live.engine);
  std::vector<std::string> warnings;
  auto old = Log::setSink([&](LogLevel l, const std::string& m) {
    if (l == LogLevel::Warning) warnings.push_back(m);
  });
  RandomPlayer player(7);
  double t = 0;
  while (t < 120 && recorder.recording()) {
    const float dt = player.next(live.engine->input().raw());
    live.engine->runFrame(dt);
    t += dt;
  }
  const double capAt = t;
  live.simulate(5);
  Log::setSink(old);
  EXPECT_FALSE(recorder.recording()) << "64 kB of random input fill in under two minutes";
  EXPECT_GT(capAt, 1) << "the cap counts bytes, not frames";
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("too long to keep"), std::string::npos) << warnings[0];
  EXPECT_TRUE(recorder.finish(*live.engine).steps.empty()) << "nothing of it is kept";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, RandomRunTest, ::testing::Values("Level1", "Level2", "Level3", "Level4", "Level5"));

// A won level played back: the win (IncreaseLvl) happens again inside the playback,
// against the progress stored when the run began, and the device's store is not written.
TEST(ReplayProgressTest, PlaybackOfAWinLeavesTheStoredProgressAlone) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("halvaro-replay-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string prefs = (dir / "prefs.json").string();
  Replay replay;
  {
    GameTestContext live({.prefsFile = prefs});
    live.loadScene("Level1");
    InputRecorder recorder;
    recorder.begin(*live.engine);
    Script win;
    std::string err;
    ASSERT_TRUE(win.loadFile(testsDir() + "/levels/level1_win.txt", &err))
        << err;
    std::ostringstream log;
    for (int k = 0; !win.done(); ++k) {
      win.runInputs(k * GameTestContext::kDt, *live.engine);
      live.step();
      win.runChecks(k * GameTestContext::kDt, *live.engine, log);
    }
    ASSERT_TRUE(win.failures().empty()) << win.failures()[0];
    ASSERT_EQ(live.engine->prefs().getInt("CurrentLvlMaxKey"), 1);
    replay = recorder.finish(*live.engine);
  }
  Prefs(prefs).setInt("CurrentLvlMaxKey", 3);  // progress made after the recorded run
  const std::string stored = fileText(prefs);

  GameTestContext again({.prefsFile = prefs});
  ReplayPlayer player;
  std::string err;
  ASSERT_TRUE(player.start(*again.engine, replay, "win.rpl", &err)) << err;
  while (!player.done()) again.engine->runFrame(0);
  EXPECT_EQ(sceneHash(again.scene()), replay.endHash);
  EXPECT_EQ(again.engine->prefs().getInt("CurrentLvlMaxKey"), 1) << "the playback's own store, from the run's start";
  player.stop(*again.engine);
  EXPECT_EQ(again.engine->prefs().getInt("CurrentLvlMaxKey"), 3);
  EXPECT_EQ(fileText(prefs), stored) << "a playback wrote the device's store";
  fs::remove_all(dir);
}

// A frame's action that is no script line (a damaged or hand-made file) is refused with
// the frame before anything plays, instead of failing, logged, in the middle of the run.
TEST(ReplayCheckTest, AnActionThatIsNoScriptLineIsRefusedWithItsFrame) {
  GameTestContext game;
  game.loadScene("Level1");
  for (const char* action : {"fly OnClick_Truck", "click", "click OnClick_Truck\n0 press W"}) {
    Replay r;
    r.header = InputRecorder::headerOf(*game.engine);
    ReplayInput frame = r.header.before;
    frame.dt = 1.0f / 60;
    r.addFrame(encodeReplayInput(r.header.before, frame));
    ReplayInput acting = frame;
    acting.actions = {action};
    r.addFrame(encodeReplayInput(frame, acting));
    ReplayPlayer player;
    std::string err;
    EXPECT_FALSE(player.start(*game.engine, r, "odd.rpl", &err)) << action;
    EXPECT_EQ(err.rfind("odd.rpl: frame 2: not a script action", 0), 0u) << err;
    EXPECT_FALSE(player.playing());
  }
}

}  // namespace
}  // namespace halvaro::test
