// The replay file: every kind of input survives the text form bit for bit; truncated,
// corrupt and foreign files are refused with the line and byte where they break; the
// replays folder keeps the newest runs.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <filesystem>
#include <unistd.h>

#include "engine/scene/Replay.h"
#include "engine/scene/ReplayArchive.h"

namespace halvaro::test {
namespace {

bool sameInput(const ReplayInput& a, const ReplayInput& b) {
  // Comparing bytes tells 0.0 from -0.0, which == would treat as equal, so a lost sign or a
  // rounded last digit shows up.
  auto bits = [](const void* p, const void* q, size_t n) { return std::memcmp(p, q, n) == 0; };
  if (!bits(&a.dt, &b.dt, sizeof(float)) || a.raw.keys != b.raw.keys || !bits(&a.raw.pointer, &b.raw.pointer, sizeof(Vec2)) ||
      !bits(&a.raw.scroll, &b.raw.scroll, sizeof(float)) || a.raw.fingers.size() != b.raw.fingers.size() ||
      a.raw.gamepad.connected != b.raw.gamepad.connected || a.raw.gamepad.buttons != b.raw.gamepad.buttons ||
      !bits(a.raw.gamepad.axes.data(), b.raw.gamepad.axes.data(), sizeof(a.raw.gamepad.axes)) ||
      !bits(&a.raw.screenSize, &b.raw.screenSize, sizeof(Vec2)) || a.axes != b.axes || a.buttons != b.buttons ||
      a.actions != b.actions)
    return false;
  // The finger counts were found equal above, so one index serves both lists. Order matters here:
  // the same fingers in another order count as different input.
  for (size_t i = 0; i < a.raw.fingers.size(); ++i)
    if (a.raw.fingers[i].id != b.raw.fingers[i].id ||
        !bits(&a.raw.fingers[i].position, &b.raw.fingers[i].position, sizeof(Vec2)))
      return false;
  return true;
}

// A run of frames that changes each kind of input, then changes it back.
std::vector<ReplayInput> sampleFrames() {
  // One state `s` runs through all the frames and each step changes a part of it, so W, pressed in
  // the second frame, is still down in the eighth. The tests depend on this order and on the total
  // of ten frames.
  std::vector<ReplayInput> frames;
  ReplayInput s;
  s.dt = 1.0f / 60;
  auto add = [&](auto change) {
    // Actions belong to a single frame, unlike keys and axes, which hold until they are changed.
    s.actions.clear();
    change(s);
    frames.push_back(s);
  };
  add([](ReplayInput&) {});
  // The broken-file test edits the digits of this frame time in the text, so a new value here
  // needs a new one there.
  add([](ReplayInput& f) { f.dt = 0.0173456f; f.raw.keys[keyFromName("W")->code] = true; });
  add([](ReplayInput& f) { f.raw.pointer = {640.25f, 1e-7f}; f.raw.scroll = -1.5f; });
  add([](ReplayInput& f) { f.raw.fingers = {{0, {10.5f, 20}}, {7, {1279.999f, 0.1f}}}; });
  add([](ReplayInput& f) { f.raw.gamepad.connected = true; f.raw.gamepad.axes[3] = -0.33333334f; f.raw.gamepad.buttons[14] = true; });
  add([](ReplayInput& f) { f.raw.screenSize = {800, 400}; });
  add([](ReplayInput& f) { f.axes["Verti Manejo%"] = -0.5f; f.buttons.insert("freno~"); });
  add([](ReplayInput& f) { f.actions = {"click OnClick_Truck", "call Menu.BtnSimpleLoadScene Level 2"}; });
  // Releases everything at once, which makes the encoder write removals as well as additions. The
  // pointer, scroll and screen size keep their last values.
  add([](ReplayInput& f) {
    f.raw.keys[keyFromName("W")->code] = false;
    f.raw.fingers.clear();
    f.raw.gamepad = GamepadState{};
    f.axes.clear();
    f.buttons.clear();
  });
  add([](ReplayInput&) {});  // unchanged: folded into a repeat
  return frames;
}

Replay sampleReplay() {
  Replay r;
  r.header.scene = "Level 1";
  // The second hash has its top bit set, so it survives only if it is read as an unsigned 64-bit
  // number.
  r.header.files = {{"Level1.json", 0x1234}, {"prefabs/Truck.json", 0xfedcba9876543210ull}};
  r.header.prefs = {{"CurrentLvlMaxKey", 3}};
  r.header.realTime = 12.345678901234567;
  r.header.states = {{"interstitials", "{\"first\": null}"}};
  // The state before the first frame is not empty: Space is down here but up in the first sample
  // frame, so that frame has to record the release.
  r.header.before.raw.keys[keyFromName("Space")->code] = true;
  r.header.before.havePointer = true;
  ReplayInput last = r.header.before;
  // Each frame is encoded as its difference from the one before, so `last` must advance with every
  // frame and the frames must go in playing order.
  for (const ReplayInput& f : sampleFrames()) {
    r.addFrame(encodeReplayInput(last, f));
    last = f;
  }
  r.endHash = 0x75f020142328e0d6ull;
  return r;
}

TEST(ReplayFileTest, EveryKindOfInputReadsBackBitForBit) {
  const Replay written = sampleReplay();
  Replay read;
  std::string err;
  ASSERT_TRUE(Replay::parse(written.text(), "r.rpl", &read, &err)) << err;
  // Writing the parsed replay again must give the same text, which also covers header parts that
  // are not compared one by one below.
  EXPECT_EQ(read.text(), written.text());
  EXPECT_EQ(read.header.scene, "Level 1");
  // Exact equality is meant: the value has more digits than a float holds, so a detour through
  // float would fail here.
  EXPECT_EQ(read.header.realTime, 12.345678901234567);
  EXPECT_EQ(read.header.states, written.header.states);
  EXPECT_TRUE(read.header.before.havePointer);
  EXPECT_EQ(read.endHash, written.endHash);

  // Tokens hold only changes, so decoding starts from the header's state and carries one `state`
  // through all the steps.
  ReplayInput state = read.header.before;
  size_t frame = 0;
  const std::vector<ReplayInput> want = sampleFrames();
  for (const Replay::Step& step : read.steps)
    for (uint32_t i = 0; i < step.repeat; ++i, ++frame) {
      // A step without tokens repeats the previous frame, but that frame's actions must not happen
      // again, so they are cleared before decoding.
      if (step.tokens.empty()) state.actions.clear();
      ASSERT_TRUE(decodeReplayInput(step.tokens, &state, &err)) << err;
      // Stops the test before a surplus frame would index past the end of `want`.
      ASSERT_LT(frame, want.size());
      EXPECT_TRUE(sameInput(state, want[frame])) << "frame " << frame << ": " << step.tokens;
    }
  // Frames are counted with their repeats: the unchanged tenth frame may share a step, yet it
  // still counts as one.
  EXPECT_EQ(frame, want.size());
  EXPECT_EQ(read.frameCount, want.size());
}

TEST(ReplayFileTest, BrokenFilesAreRefusedWithTheirPosition) {
  const std::string good = sampleReplay().text();
  auto lineStart = [&](int line) {
    size_t pos = 0;
    for (int i = 1; i < line; ++i) pos = good.find('\n', pos) + 1;
    return pos;
  };
  auto changed = [&](int line, const std::string& from, const std::string& to) {
    std::string t = good;
    // The search starts at the given line but does not stop at its end, so `from` has to occur on
    // that line or a later one would be edited. If it is nowhere, replace throws after the failed
    // check.
    size_t at = t.find(from, lineStart(line));
    EXPECT_NE(at, std::string::npos) << from;
    return t.replace(at, from.size(), to);
  };
  // The text ends with a newline, so the number of newlines is also the number of the end line.
  const size_t endLine = std::count(good.begin(), good.end(), '\n');
  struct Case {
    const char* what;
    std::string text;
    std::string want;  // in the message, beside the file name
  };
  const Case cases[] = {
      {"cut inside a frame line", good.substr(0, lineStart(16) + 5), "truncated at byte " + std::to_string(lineStart(16) + 5)},
      {"cut before the end line", good.substr(0, lineStart(endLine)), "no end line"},
      {"a digit of a frame time changed", changed(14, "0.0173456", "0.0173457"), "line 14 (byte " + std::to_string(lineStart(14)) + ")"},
      {"a header value changed", changed(7, "CurrentLvlMaxKey 3", "CurrentLvlMaxKey 9"), "line 7 (byte"},
      {"the end line's count changed", changed(endLine, "end 10", "end 11"), "line " + std::to_string(endLine)},
      {"a line dropped", good.substr(0, lineStart(15)) + good.substr(lineStart(16)), "the file holds 9"},
      {"two frame lines swapped",
       good.substr(0, lineStart(15)) + good.substr(lineStart(16), lineStart(17) - lineStart(16)) +
           good.substr(lineStart(15), lineStart(16) - lineStart(15)) + good.substr(lineStart(17)),
       "digest of the lines above does not match"},
      {"text after the end", good + "0.1 ~00\n", "after the end line"},
      {"another kind of file", "{ \"objects\": [] }\n", "line 1 (byte 0): not a replay file"},
      {"a later format", "halvaro-replay 2 ~" + std::string("00") + "\n", "line 1"},
      {"empty", "", "truncated at byte 0"},
  };
  for (const Case& c : cases) {
    Replay r;
    std::string err;
    EXPECT_FALSE(Replay::parse(c.text, "broken.rpl", &r, &err)) << c.what;
    EXPECT_NE(err.find("broken.rpl"), std::string::npos) << c.what << ": " << err;
    EXPECT_NE(err.find(c.want), std::string::npos) << c.what << ": " << err;
  }
}

// Values this build would write but must not play: numbers that are not finite (a NaN
// axis reached the physics), a time scale that makes a frame's time infinite (the
// physics aborted), a repeat count past what a replay may hold.
TEST(ReplayFileTest, NumbersThatDoNotFitAreRefusedWithTheirLine) {
  constexpr float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  // Builds a change that appends one more frame to a replay. The lambda keeps its own copy of
  // `change`, because it runs later, when the case is tried.
  auto withFrame = [](auto change) {
    return [change](Replay& r) {
      ReplayInput f;
      // A valid frame time leaves the value set by `change` as the only thing to refuse.
      f.dt = 1.0f / 60;
      change(f);
      r.addFrame(encodeReplayInput(r.header.before, f));
    };
  };
  struct Case {
    const char* what;
    std::function<void(Replay&)> change;
    std::string want;
  };
  // The time scale of 1e38 is still a finite float, so a check for infinity alone would let it
  // through; the range from 0 to 100 is what refuses it.
  const Case cases[] = {
      {"a virtual axis at NaN", withFrame([&](ReplayInput& f) { f.axes["VertiManejo"] = nan; }), "not a virtual axis value"},
      {"a pointer at infinity", withFrame([&](ReplayInput& f) { f.raw.pointer = {inf, 0}; }), "not a pointer position"},
      {"a gamepad axis at -NaN", withFrame([&](ReplayInput& f) { f.raw.gamepad.axes[1] = -nan; }), "not a gamepad axis"},
      {"a finger at -infinity", withFrame([&](ReplayInput& f) { f.raw.fingers = {{1, {-inf, 3}}}; }), "not a finger list"},
      {"a time scale that makes frames infinite", [](Replay& r) { r.header.timeScale = 1e38f; },
       "\"timescale\" needs a number from 0 to 100"},
      {"a clock at infinity", [](Replay& r) { r.header.realTime = std::numeric_limits<double>::infinity(); },
       "\"clock\" needs seconds"},
      {"a longest frame of NaN", [](Replay& r) { r.header.maxFrameTime = nan; }, "\"step\" needs"},
      {"a repeat past the frames a replay holds",
       [](Replay& r) {
         r.addFrame("0.5");
         // This step goes round addFrame, so frameCount is raised by hand on the next line to
         // agree with it. The sum is 10 sample frames, 1 added frame and 67108864 repeats, which
         // is 11 over the limit.
         r.steps.push_back({"", static_cast<uint32_t>(Replay::kMaxFrames)});
         r.frameCount += Replay::kMaxFrames;
       },
       "more than 67108864 frames"},
  };
  for (const Case& c : cases) {
    Replay r = sampleReplay();
    c.change(r);
    // The text is produced after the change, so its counts and checks fit the odd value and the
    // refusal has to come from the value itself.
    Replay read;
    std::string err;
    EXPECT_FALSE(Replay::parse(r.text(), "odd.rpl", &read, &err)) << c.what;
    // rfind with start 0 matches only at the beginning, so the message must open with the file
    // name and the line.
    EXPECT_EQ(err.rfind("odd.rpl: line ", 0), 0u) << c.what << ": " << err;
    EXPECT_NE(err.find(c.want), std::string::npos) << c.what << ": " << err;
  }
}

TEST(ReplayArchiveTest, KeepsTheNewestTenInOrder) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("halvaro-archive-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  ReplayArchive archive(dir.string());
  std::vector<std::string> saved;
  for (int i = 0; i < 13; ++i) {
    Replay r = sampleReplay();
    // The scene names go round Level1, Level2, Level3, Level1, so sorting the files by scene would
    // not give the order in which they were saved.
    r.header.scene = "Level" + std::to_string(i % 3 + 1);
    // The hash serves as a serial number from 0 to 12, by which the last check recognizes the
    // newest run.
    r.endHash = i;
    saved.push_back(archive.save(r));
    ASSERT_FALSE(saved.back().empty());
  }
  const std::vector<std::string> kept = archive.files();
  ASSERT_EQ(kept.size(), ReplayArchive::kKept);
  // Of 13 saves the first 3 are gone, and runs 3 to 12 remain in saving order.
  EXPECT_EQ(kept, std::vector<std::string>(saved.begin() + 3, saved.end())) << "the newest, oldest first";
  Replay last;
  std::string err;
  ASSERT_TRUE(Replay::readFile(kept.back(), &last, &err)) << err;
  EXPECT_EQ(last.endHash, 12u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace halvaro::test
