// The bottom-edge hints of a level: the keyboard one on a desktop, the touch one on a
// phone, each gone once the player has had time to read it after the objective card (the
// outrigger and crane panels reach under them).
#include "engine/base/Log.h"
#include "scene/ShowOnDevice.h"
#include "tests/scene/GameTestContext.h"

namespace halvaro::test {
namespace {

TEST(ShowOnDevice, EachDeviceKeepsItsOwnHintForAWhile) {
  for (bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "phone" : "desktop");
    GameTestContext game;
    game.engine->platform().touchScreen = touch;
    game.loadScene("Level1");
    game.step();
    Object* own = game.object(touch ? "Hud/TouchHint" : "Hud/Hint");
    Object* other = game.object(touch ? "Hud/Hint" : "Hud/TouchHint");
    ASSERT_TRUE(own && other);
    EXPECT_TRUE(own->activeSelf());
    EXPECT_FALSE(other->activeSelf()) << "the other device's hint is not shown";
    const float shownFor = own->getComponent<ShowOnDevice>()->shownFor;
    ASSERT_GT(shownFor, 5) << "long enough to read";
    game.simulate(shownFor + 5);
    EXPECT_TRUE(own->activeSelf()) << "its time waits while the objective card covers it";
    game.click("ObjectiveCard/Box/Start");
    game.simulate(shownFor - 1);
    EXPECT_TRUE(own->activeSelf());
    game.simulate(1.5);
    EXPECT_FALSE(own->activeSelf()) << "gone " << shownFor << " s after the card";
  }
}

TEST(ShowOnDevice, ANegativeTimeIsRefusedWithOneErrorAndTheHintStays) {
  std::vector<std::string> errors;
  auto old = Log::setSink([&](LogLevel l, const std::string& m) {
    if (l == LogLevel::Error) errors.push_back(m);
  });
  GameTestContext game;
  game.loadText(R"({ "objects": [ { "name": "Hint", "components": [
      { "type": "ShowOnDevice", "touchScreen": false, "shownFor": -3 } ] } ] })");
  game.simulate(5);
  Log::setSink(old);
  EXPECT_TRUE(game.object("Hint")->activeSelf());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"shownFor\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("\"Hint\""), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace halvaro::test
