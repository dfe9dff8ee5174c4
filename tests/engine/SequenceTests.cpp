/*
 * Checks when the engine resumes component sequences and what ends them. The tests load small
 * scenes into a fresh SceneTestContext, start sequences by their registered names, advance whole
 * frames and read the outcome from the journal or from the waits counter of Recorder. The journal
 * is one list for the whole process, and constructing the context clears it, so counts start at
 * zero in each test.
 */
#include "SceneTestContext.h"

namespace halvaro::test {

namespace {
const char* kOne = R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder", "tag": "a" } ] } ] })";
}

TEST(Sequences, FirstStepRunsInsideTheCallAndWaitZeroOnALaterFrame) {
  SceneTestContext t;
  t.load(kOne);
  t.step();
  Recorder* a = t.find<Recorder>("A");
  a->startSequence("Steps");
  EXPECT_EQ(count("a.seq1"), 1) << "the first step runs inside startSequence";
  t.step();
  EXPECT_EQ(count("a.seq2"), 1) << "a wait of 0 resumes in the next frame";
  // Then 0.1 s of scaled time: six frames of 1/60 s.
  t.step(5);
  EXPECT_EQ(count("a.seq3"), 0);
  t.step(1);
  EXPECT_EQ(count("a.seq3"), 1);
  EXPECT_EQ(a->runningSequences("Steps"), 0);
}

// Starts "Steps" from its per-frame step once: the wait of 0 must not resume in that frame.
class StartsInUpdate : public Component {
 public:
  Ref<Recorder> target;
  void onUpdate(float) override {
    // Without the flag every frame would start another instance, and the seq1 and seq2 counts
    // would no longer describe a single run.
    if (!started) target->startSequence("Steps");
    started = true;
  }
  bool started = false;
  static void describe(ClassInfo<StartsInUpdate>& c) { c.field("target", &StartsInUpdate::target); }
};

TEST(Sequences, AWaitOfZeroNeverResumesInTheFrameThatStartedIt) {
  SceneTestContext t;
  // The type must be registered before load, because the scene text names it.
  t.registry.add<StartsInUpdate>("StartsInUpdate");
  t.load(R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder", "tag": "a" },
                                                          { "type": "StartsInUpdate", "target": "A" } ] } ] })");
  t.step();
  EXPECT_EQ(count("a.seq1"), 1);
  EXPECT_EQ(count("a.seq2"), 0);
  t.step();
  EXPECT_EQ(count("a.seq2"), 1);
}

TEST(Sequences, TwoStartsRunTwoInstancesAndStopEndsThemAll) {
  SceneTestContext t;
  t.load(kOne);
  t.step();
  Recorder* a = t.find<Recorder>("A");
  a->startSequence("Forever");
  a->startSequence("Forever");
  EXPECT_EQ(a->runningSequences("Forever"), 2);
  // 0.5 s is 30 frames, so each instance wakes at 0.25 s and 0.5 s, and both add to the same
  // counter.
  t.simulate(0.5f);
  EXPECT_EQ(a->waits, 4) << "two instances, two wakes each in 0.5 s";
  a->stopSequence("Forever");
  EXPECT_EQ(a->runningSequences("Forever"), 0);
  // Had the two instances survived the stop, this second would add eight more wakes.
  t.simulate(1.0f);
  EXPECT_EQ(a->waits, 4);
}

TEST(Sequences, DisablingTheComponentDoesNotStopThem) {
  SceneTestContext t;
  t.load(kOne);
  t.step();
  Recorder* a = t.find<Recorder>("A");
  a->startSequence("Forever");
  a->setEnabled(false);
  t.simulate(1.0f);
  EXPECT_EQ(a->waits, 4);
}

TEST(Sequences, TimeScaleZeroHoldsTimedWaitsButNotWaitsOfZero) {
  SceneTestContext t;
  t.load(kOne);
  t.step();
  Recorder* a = t.find<Recorder>("A");
  t.engine->setTimeScale(0);
  a->startSequence("Steps");
  a->startSequence("Forever");
  // At scale 0 these 120 frames add no scaled time, so only the wait of 0 can end.
  t.step(120);
  EXPECT_EQ(count("a.seq2"), 1) << "a wait of 0 needs no time, only a later frame";
  EXPECT_EQ(count("a.seq3"), 0);
  EXPECT_EQ(a->waits, 0);
  t.engine->setTimeScale(1);
  // These 15 frames cover the 0.1 s still owed to Steps and exactly one 0.25 s wait of Forever.
  t.simulate(0.25f);
  EXPECT_EQ(count("a.seq3"), 1);
  EXPECT_EQ(a->waits, 1);
}

// Its sequence writes only to the journal, under a name copied into the sequence itself:
// a wake after the component died shows there without touching the freed component.
class Ticker : public Component {
 public:
  std::string tag = "t";
  Sequence Tick() {
    const std::string name = tag + ".tick";
    while (true) {
      co_await waitSeconds(0.25);
      journal().push_back(name);
    }
  }
  static void describe(ClassInfo<Ticker>& c) {
    c.field("tag", &Ticker::tag);
    c.sequence("Tick", &Ticker::Tick);
  }
};

TEST(Sequences, EndWithTheirComponent) {
  SceneTestContext t;
  t.registry.add<Ticker>("Ticker");
  t.load(R"({ "objects": [ { "name": "A", "components": [ { "type": "Ticker", "tag": "a" } ] },
                           { "name": "B", "components": [ { "type": "Ticker", "tag": "b" } ] } ] })");
  t.step();
  t.find<Ticker>("A")->startSequence("Tick");
  t.find<Ticker>("B")->startSequence("Tick");
  // 18 frames: past the first wake at 0.25 s and short of the second at 0.5 s.
  t.simulate(0.3f);
  ASSERT_EQ(count("a.tick"), 1);
  t.find<Ticker>("A")->destroy();
  // This runs to 1.3 s in total, so b wakes at 0.25, 0.5, 0.75, 1.0 and 1.25 s, five times, while
  // a keeps its single wake.
  t.simulate(1.0f);
  EXPECT_EQ(count("a.tick"), 1) << "no wake after its component is gone";
  EXPECT_EQ(count("b.tick"), 5) << "the other component's sequence runs on";
  EXPECT_EQ(t.find<Ticker>("A"), nullptr);
}

}  // namespace halvaro::test
