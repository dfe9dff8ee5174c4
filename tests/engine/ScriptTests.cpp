// Headless input timelines: what a script line may hold, and what it does to the
// scene's controls.
#include "SceneTestContext.h"
#include "engine/tools/Script.h"

namespace halvaro::test {

TEST(Script, RefusesTimesAndValuesThatWouldNeverEndOrPoisonTheSimulation) {
  // Each of these once ran forever, aborted or put NaN into the physics.
  for (const char* line : {"inf press freno", "nan press freno", "1e300 press freno", "-1 press freno",
                           "1e400 press freno", "0 axis OutBrazo nan", "0 axis OutBrazo inf", "0 axis OutBrazo 1e400",
                           "0 axis OutBrazo 0.5x", "2x press freno", "0 pointer nan 5", "0 touch 1 1e300 5",
                           "0 touch 99999999999 1 1", "0 scroll inf"}) {
    Script s;
    std::string err;
    EXPECT_FALSE(s.parse(std::string("# header\n") + line + "\n", "s.txt", &err)) << line;
    EXPECT_EQ(err.rfind("s.txt:2: ", 0), 0u) << line << ": " << err;
  }
}

TEST(Script, AxisValuesAreClampedToTheAxisRange) {
  SceneTestContext t;
  t.load(R"({ "objects": [ { "name": "Pad", "components": [
      { "type": "TouchAxis", "axisName": "OutBrazo", "orientation": "vertical" } ] } ] })");
  struct Case {
    const char* value;
    float read;
  };
  for (Case c : {Case{"1e100", 1}, Case{"-1e100", -1}, Case{"1e-50", 0}, Case{"-0.25", -0.25f}}) {
    Script s;
    std::string err;
    ASSERT_TRUE(s.parse(std::string("0 axis OutBrazo ") + c.value + "\n", "s.txt", &err)) << err;
    s.runInputs(0, *t.engine);
    t.step();
    EXPECT_FLOAT_EQ(t.scene().controls().axis("OutBrazo"), c.read) << c.value;
  }
}

}  // namespace halvaro::test
