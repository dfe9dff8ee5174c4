// The bottom-edge hints of a level: the keyboard one on a desktop, the touch one on a
// phone, each gone once the player has had time to read it (the outrigger and crane
// panels reach under them).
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
    game.simulate(shownFor - 1);
    EXPECT_TRUE(own->activeSelf());
    game.simulate(1.5);
    EXPECT_FALSE(own->activeSelf()) << "gone after " << shownFor << " s";
  }
}

}  // namespace
}  // namespace halvaro::test
