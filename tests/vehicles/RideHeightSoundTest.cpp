// The tractor's ride-height motor heard on a loopback device: the running sound from
// the press frame until the chassis reaches its bound, the stop sound once on release,
// and nothing lasting when a key is pressed at the bound already reached.
#include "scene/MenuSceneSym.h"
#include "tests/NoDevice.h"
#include "tests/scene/GameTestContext.h"
#include "vehicles/ZKTTruckController.h"

namespace halvaro::test {
namespace {

class RideHeightSound : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game.output || !game.output->device().isLoopback()) HALVARO_NO_DEVICE("no OpenAL loopback device");
    ASSERT_NO_FATAL_FAILURE(game.loadScene("DriveTest"));
    game.step();
    game.first<MenuSceneSym>()->OnClick_Truck();
    game.simulate(1.0);
    truck = game.first<ZKTTruckController>();
    ASSERT_TRUE(truck && truck->wheelUpSound);
  }
  void key(const char* name, bool down) { game.setKey(*keyFromName(name), down); }
  bool sounding() { return truck->wheelUpSound->isPlaying(); }

  GameTestContext game{{.sound = true, .prefsFile = ""}};
  ZKTTruckController* truck = nullptr;
};

TEST_F(RideHeightSound, TheMotorRunsWhileTheChassisMovesAndRunsDownOnceOnRelease) {
  ZKTTruckController& t = *truck;
  ASSERT_FALSE(sounding());
  key("PageUp", true);
  game.step();
  EXPECT_TRUE(sounding()) << "from the press frame";
  EXPECT_EQ(t.wheelUpSound->clip, t.clip1);
  int frames = 1;
  while (t.maxminWheelUp > t.minWheelUp && frames < 600) {
    EXPECT_TRUE(sounding()) << "while the chassis rises, frame " << frames;
    game.step();
    ++frames;
  }
  ASSERT_FLOAT_EQ(t.maxminWheelUp, t.minWheelUp);
  EXPECT_FALSE(sounding()) << "stopped at the top bound with the key still held";
  game.simulate(0.5);
  EXPECT_FALSE(sounding());
  key("PageUp", false);
  game.step();
  EXPECT_TRUE(sounding()) << "the stop sound on release";
  game.simulate(3.0);
  EXPECT_FALSE(sounding()) << "played once";
  // At the bound already: pressed and held, nothing moves and nothing keeps sounding.
  const float centre = t.wheelColBR2->center.y;
  key("PageUp", true);
  game.step();
  EXPECT_FALSE(sounding()) << "started and stopped in the same frame";
  game.simulate(0.5);
  EXPECT_FALSE(sounding());
  EXPECT_FLOAT_EQ(t.wheelColBR2->center.y, centre);
  key("PageUp", false);
  game.step();
  // The lower key from the top: the motor runs again as the chassis sinks.
  key("PageDown", true);
  game.simulate(0.5);
  EXPECT_TRUE(sounding());
  EXPECT_GT(t.maxminWheelUp, t.minWheelUp);
  key("PageDown", false);
}

}  // namespace
}  // namespace halvaro::test
