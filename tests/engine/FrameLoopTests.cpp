/*
 * Runs small scenes through the engine frame by frame and reads the order and number of steps from
 * a shared journal that the Recorder components write to. Two helper components act from inside a
 * frame: one destroys another object and adds a component, the other asks for a new scene. Scenes
 * are loaded before stepping, and the journal is cleared after the first frame where load and
 * start entries would get in the way. Frame lengths are picked so that the number of fixed steps
 * can be worked out by hand.
 */
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "SceneTestContext.h"

namespace halvaro::test {

namespace {
// One recorder for each starting state: A runs, B is disabled, and C is enabled but sits on an
// inactive object.
const char* kTwoRecorders = R"({ "objects": [
  { "name": "A", "components": [ { "type": "Recorder", "tag": "a" } ] },
  { "name": "B", "components": [ { "type": "Recorder", "tag": "b", "enabled": false } ] },
  { "name": "C", "active": false, "components": [ { "type": "Recorder", "tag": "c" } ] } ] })";
}

// The sequence's first part runs inside startSequence(), before the journal is cleared, so the
// frame shows just its second part, between update and late. The next frame repeats neither load,
// start nor the finished sequence.
TEST(FrameLoop, StepsRunInTheirOrderAndFirstStepsOnce) {
  SceneTestContext t;
  t.load(kTwoRecorders);
  t.scene().find("A")->getComponent<Recorder>()->startSequence("Steps");  // seq1 now
  journal().clear();
  t.step(1, 0.02f);  // exactly one fixed step
  std::vector<std::string> want{"a.load", "a.start", "a.fixed", "a.update", "a.seq2", "a.late"};
  EXPECT_EQ(journal(), want);
  journal().clear();
  t.step(1, 0.02f);
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.fixed", "a.update", "a.late"}));
}

TEST(FrameLoop, DisabledComponentsAndInactiveObjectsAreSkippedUntilSwitchedOn) {
  SceneTestContext t;
  t.load(kTwoRecorders);
  t.step(3);
  // Counts cannot be negative, so a sum of 0 proves that every one of them is 0.
  EXPECT_EQ(count("b.load") + count("b.update") + count("c.load") + count("c.update"), 0);
  t.find<Recorder>("B")->setEnabled(true);
  t.scene().find("C")->setActive(true);
  t.step(2);
  for (const char* tag : {"b", "c"}) {
    EXPECT_EQ(count(std::string(tag) + ".load"), 1);
    EXPECT_EQ(count(std::string(tag) + ".start"), 1);
    // Both were switched on before the two frames, so the first of those already includes an
    // update along with load and start.
    EXPECT_EQ(count(std::string(tag) + ".update"), 2);
  }
  // Switched off again and on again: first activation does not repeat.
  t.find<Recorder>("B")->setEnabled(false);
  t.step();
  t.find<Recorder>("B")->setEnabled(true);
  t.step();
  EXPECT_EQ(count("b.start"), 1);
  // Two updates from before, none while disabled, one after enabling again.
  EXPECT_EQ(count("b.update"), 3);
}

// Destroys its target in its per-frame step, and adds a Recorder to its own object.
class Destroyer : public Component {
 public:
  Ref<Object> target;
  bool done = false;
  void onUpdate(float) override {
    // Without this guard the next frame would use a target that is already gone and add a second
    // Recorder.
    if (done) return;
    done = true;
    target->destroy();
    auto* r = object().addComponent<Recorder>();
    r->tag = "added";
    // Looks the new component up within the same call, before the engine has had a chance to run
    // any of its steps.
    journal().push_back(object().getComponent<Recorder>() ? "found-added" : "missing-added");
  }
  static void describe(ClassInfo<Destroyer>& c) { c.field("target", &Destroyer::target); }
};

// D stands before Victim in the scene, so its update marks Victim before the late steps of that
// frame are due.
TEST(FrameLoop, DestructionWaitsForTheEndOfTheFrameAndAdditionsForTheNextFixedPoint) {
  SceneTestContext t;
  t.registry.add<Destroyer>("Destroyer");
  t.load(R"({ "objects": [
    { "name": "D", "components": [ { "type": "Destroyer", "target": "Victim" } ] },
    { "name": "Victim", "components": [ { "type": "Recorder", "tag": "v" } ],
      "children": [ { "name": "Child", "components": [ { "type": "Recorder", "tag": "vc" } ] } ] } ] })");
  // These handles turn false once their object or component is gone, which makes it possible to
  // test them after the destruction.
  Ref<Object> victim = t.scene().find("Victim");
  Ref<Recorder> child = t.find<Recorder>("Victim/Child");
  t.step();
  EXPECT_FALSE(victim) << "destroyed at the end of the frame";
  EXPECT_FALSE(child) << "children go with their parent";
  EXPECT_EQ(count("found-added"), 1) << "an added component can be found at once";
  EXPECT_EQ(count("v.destroy"), 1);
  EXPECT_EQ(count("vc.destroy"), 1);
  EXPECT_EQ(count("v.late"), 0) << "a component marked for destruction takes no more steps";
  EXPECT_EQ(count("added.update"), 0) << "an addition joins the frame loop at a later fixed point";
  // The addition joins after the update pass but before the late pass, so its first late step
  // falls in this frame and its first update in the next.
  EXPECT_EQ(count("added.late"), 1);
  t.step();
  EXPECT_EQ(count("added.start"), 1);
  EXPECT_EQ(count("added.update"), 1);
}

TEST(FrameLoop, TimeScaleZeroStopsFixedStepsAndScaledTimeOnly) {
  SceneTestContext t;
  t.load(kTwoRecorders);
  t.step(1, 0.02f);
  t.engine->setTimeScale(0);
  journal().clear();
  // Time is compared for exact equality below, since a scale of 0 must add nothing at all.
  double before = t.scene().time();
  t.step(10, 0.02f);
  EXPECT_EQ(count("a.fixed"), 0);
  EXPECT_EQ(count("a.update"), 10);
  EXPECT_EQ(t.scene().time(), before);
  EXPECT_EQ(t.scene().deltaTime(), 0);
  t.engine->setTimeScale(1);
  t.step(5, 0.02f);
  // Five frames of 0.02 s give five fixed steps. More would mean that the ten frames at scale 0
  // had built up a backlog.
  EXPECT_EQ(count("a.fixed"), 5);
}

TEST(FrameLoop, FixedStepsFollowTheAccumulatorWithACap) {
  SceneTestContext t;
  t.load(kTwoRecorders);
  // Uses up one whole fixed step, so the accumulator is empty when counting begins.
  t.step(1, 0.02f);
  journal().clear();
  t.step(6, 1.0f / 60.0f);  // 0.1 s of frames: five fixed steps of 0.02 s
  EXPECT_EQ(count("a.fixed"), 5);
  journal().clear();
  t.step(1, 3.0f);  // a stalled frame runs at most 0.25 s of physics
  // 0.25 / 0.02 is 12.5, so 12 whole steps run; without the cap, 3 s would give 150.
  EXPECT_EQ(count("a.fixed"), 12);
}

// Asks for a scene load in its per-frame step.
class Loader : public Component {
 public:
  // Asks again in every frame for as long as its scene stays in play.
  void onUpdate(float) override { engine().requestScene("Other"); }
  static void describe(ClassInfo<Loader>&) {}
};

TEST(FrameLoop, ASceneLoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsTheTimeScale) {
  std::string dir = ::testing::TempDir() + "halvaro_scene_load";
  std::filesystem::create_directories(dir);
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the engine reads it.
  std::ofstream(dir + "/Other.json") << R"({ "objects": [ { "name": "O", "components": [ { "type": "Recorder", "tag": "o" } ] } ] })";
  EngineSettings s;
  s.scenesDir = dir;
  SceneTestContext t(s);
  // The type must be registered before load() meets its name in the scene text.
  t.registry.add<Loader>("Loader");
  t.load(R"({ "objects": [ { "name": "L", "components": [ { "type": "Loader" }, { "type": "Recorder", "tag": "l" } ] } ] })");
  t.engine->setTimeScale(0.5f);
  t.step();
  EXPECT_EQ(count("l.late"), 1) << "the old scene finishes its frame";
  EXPECT_EQ(count("l.destroy"), 1);
  EXPECT_EQ(t.scene().name(), "Other");
  EXPECT_EQ(t.engine->timeScale(), 0.5f);
  t.step();
  // The new scene takes its first update in the very next frame.
  EXPECT_EQ(count("o.update"), 1);
}

// A scene asked for mid-game whose file is refused (a number past double range once
// aborted here, where only the first load caught it): the scene in play goes on, and one
// error names the file and the place.
TEST(FrameLoop, ARefusedSceneLoadedMidGameKeepsTheSceneInPlay) {
  std::string dir = ::testing::TempDir() + "halvaro_scene_load_refused";
  std::filesystem::create_directories(dir);
  // The largest double is about 1.8e308, so 1e400 is valid JSON text but has no finite value.
  std::ofstream(dir + "/Other.json") << R"({ "objects": [ { "name": "O", "position": [1e400, 0, 0] } ] })";
  EngineSettings s;
  s.scenesDir = dir;
  SceneTestContext t(s);
  t.registry.add<Loader>("Loader");
  t.load(R"({ "objects": [ { "name": "L", "components": [ { "type": "Loader" }, { "type": "Recorder", "tag": "l" } ] } ] })");
  std::vector<std::string> errors;
  // The sink writes to a local vector, so the old one is put back right after the step.
  auto old = Log::setSink([&](LogLevel l, const std::string& m) {
    if (l == LogLevel::Error) errors.push_back(m);
  });
  t.step();
  Log::setSink(old);
  EXPECT_NE(t.scene().name(), "Other");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(dir + "/Other.json: number out of range at line 1"), std::string::npos) << errors[0];
  // Loader asks for the refused scene once more here, so the scene has to survive a repeated
  // refusal too.
  t.step();
  EXPECT_EQ(count("l.update"), 2) << "the scene in play goes on";
}

TEST(FrameLoop, OperationsAreCallableByNameWithTheRightArguments) {
  SceneTestContext t;
  t.load(kTwoRecorders);
  Recorder* a = t.find<Recorder>("A");
  std::string arg = "hello", err;
  EXPECT_TRUE(a->call("Ping", nullptr));
  EXPECT_TRUE(a->call("Say", &arg));
  EXPECT_FALSE(a->call("Say", nullptr, &err));
  EXPECT_NE(err.find("takes a string"), std::string::npos);
  EXPECT_FALSE(a->call("Nope", nullptr, &err));
  EXPECT_NE(err.find("no operation \"Nope\""), std::string::npos);
  // The journal holds two entries for four calls: the refused ones ran nothing.
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.ping", "a.say hello"}));
}

// NaN is among the cases because it compares false with everything: a check written as "at most 0"
// would let it through, while "not above 0" catches it.
TEST(FrameLoop, SettingsThatWouldStallOrBreakTheLoopAreRefusedAtCreation) {
  struct Case {
    float fixedDeltaTime, maxFrameTime;
    const char* error;  // "" = accepted
  } cases[] = {
      {0.02f, 0.25f, ""},
      {0.0f, 0.25f, "fixedDeltaTime must be > 0"},  // the step loop would never end
      {-0.02f, 0.25f, "fixedDeltaTime must be > 0"},
      {std::numeric_limits<float>::quiet_NaN(), 0.25f, "fixedDeltaTime must be > 0"},
      {0.02f, 0.01f, "maxFrameTime must be at least fixedDeltaTime"},
  };
  for (const Case& c : cases) {
    EngineSettings s;
    s.fixedDeltaTime = c.fixedDeltaTime;
    s.maxFrameTime = c.maxFrameTime;
    const std::string error = validate(s);
    // Compares just the start of the message. For an accepted case the expected text is empty and
    // this matches anything, so the next check is the one that demands no error.
    EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.fixedDeltaTime << " " << c.maxFrameTime;
    EXPECT_EQ(error.empty(), std::string(c.error).empty()) << error;
  }
  // This style runs the test program afresh for the child process instead of carrying on from a
  // bare fork, which matters when threads may be running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EngineSettings zeroStep;
  zeroStep.fixedDeltaTime = 0;
  // The context is built inside the child process, whose error output must contain this text.
  EXPECT_DEATH(SceneTestContext{zeroStep}, "invalid EngineSettings: fixedDeltaTime");
}

}  // namespace halvaro::test
