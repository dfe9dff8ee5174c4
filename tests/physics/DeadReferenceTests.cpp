// A component that goes through a reference to a destroyed object: one error names the
// scene, object, component and field, the rest of that step is skipped, and the frame
// and every other component go on. Checked in every kind of step.
#include <gtest/gtest.h>

#include "tests/physics/PhysicsSceneContext.h"

namespace halvaro::test {
namespace {

// Uses `panel` in the step named by `in`, counting what ran before and after the use.
class UsesPanel : public Component {
 public:
  Ref<Object> panel;
  std::string in;
  int before = 0, after = 0;

  void use(const char* step) {
    if (in != step) return;
    ++before;
    panel->setActive(true);
    ++after;
  }
  void onFixedUpdate(float) override { use("fixed"); }
  void onUpdate(float) override {
    use("update");
    if (in == "sequence" && !seqStarted) {
      seqStarted = true;
      startSequence("Watch");
    }
  }
  void onLateUpdate(float) override { use("late"); }
  void onContactBegin(const Collision&) override { use("contact"); }
  void Show() { use("operation"); }
  Sequence Watch() {
    while (true) {
      co_await waitSeconds(0);
      use("sequence");
    }
  }
  static void describe(ClassInfo<UsesPanel>& c) {
    c.field("panel", &UsesPanel::panel);
    c.field("in", &UsesPanel::in);
    c.operation("Show", &UsesPanel::Show);
    c.sequence("Watch", &UsesPanel::Watch);
  }

 private:
  bool seqStarted = false;
};

// Counts its per-frame steps: the frame goes on around a failing component.
class Ticker : public Component {
 public:
  int ticks = 0;
  void onUpdate(float) override { ++ticks; }
  static void describe(ClassInfo<Ticker>&) {}
};

}  // namespace

TEST(DeadReferences, AStepThatUsesADestroyedObjectIsSkippedWithOneErrorAndTheFrameGoesOn) {
  for (const char* step : {"fixed", "update", "late", "sequence", "contact", "operation"}) {
    SCOPED_TRACE(step);
    PhysicsSceneContext c;
    c.registry.add<UsesPanel>("UsesPanel");
    c.registry.add<Ticker>("Ticker");
    c.load(std::string(R"({ "objects": [
      { "name": "Ground", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
      { "name": "Machine", "position": [0, 0.6, 0],
        "components": [ { "type": "PhysicsBody" }, { "type": "BoxCollider" },
                        { "type": "UsesPanel", "panel": "Machine/Panel", "in": ")") + step + R"(" } ],
        "children": [ { "name": "Panel" } ] },
      { "name": "Clock", "components": [ { "type": "Ticker" } ] } ] })");
    std::vector<std::string> errors;
    Log::Sink old = Log::setSink([&](LogLevel l, const std::string& m) {
      if (l == LogLevel::Error) errors.push_back(m);
    });
    auto* user = c.find<UsesPanel>("Machine");
    c.scene().find("Machine/Panel")->destroy();
    c.step(1);  // the panel goes at the end of this frame
    user->before = user->after = 0;
    for (int i = 0; i < 30; ++i) {
      c.step(1);
      if (std::string(step) == "operation") user->call("Show", nullptr);
    }
    Log::setSink(old);
    EXPECT_GE(user->before, 1) << "the step ran and used the reference";
    EXPECT_EQ(user->after, 0) << "the rest of that step is skipped";
    ASSERT_EQ(errors.size(), 1u) << "one error, not one a frame";
    for (const char* part : {"\"test\"", "\"Machine\"", "UsesPanel", "\"panel\""})
      EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0];
    EXPECT_EQ(c.find<Ticker>("Clock")->ticks, 31) << "every other component goes on";
  }
}

}  // namespace halvaro::test
