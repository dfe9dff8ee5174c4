// The machine camera that follows the active machine, and the general follow camera.
#include "cameras/CameraZKT.h"
#include "cameras/SeguirCamera.h"
#include "scene/MenuSceneSym.h"
#include "tests/scene/GameTestContext.h"

namespace halvaro::test {
namespace {

// Compares the length of the difference, so one 1e-4 tolerance covers all three axes together;
// `what` names the case in the failure text.
void expectAt(const Vec3& actual, const Vec3& expected, const char* what) {
  EXPECT_NEAR(glm::distance(actual, expected), 0, 1e-4) << what << ": at " << toString(actual) << ", not "
                                                         << toString(expected);
}

class CameraZKTTest : public ::testing::Test {
 protected:
  // `start` is read after one frame with no panel switched on by the test, so it is the resting
  // place that the first row of the panel test expects.
  void SetUp() override {
    game.loadScene("Level1");
    game.step();
    camera = game.first<CameraZKT>();
    menu = game.first<MenuSceneSym>();
    start = camera->object().position();
  }
  void panels(bool carrier, bool truck) {
    menu->canvasCompact->setEnabled(carrier);
    menu->canvasTruck->setEnabled(truck);
  }
  // Uses the machine's position at the time of the call and the world z axis, so call it after the
  // machines have moved; the machine's own rotation plays no part.
  Vec3 behind(const char* machine) { return game.object(machine)->position() - Vec3(0, 0, camera->distance); }
  GameTestContext game;
  CameraZKT* camera = nullptr;
  MenuSceneSym* menu = nullptr;
  Vec3 start;
};

TEST_F(CameraZKTTest, FollowsThePanelThatIsOn) {
  struct Step {
    bool carrier, truck;
    const char* followed;  // nullptr: where the scene put it
  };
  // The rows run in order on one camera and build on each other: the third expects the truck only
  // because the second chose it.
  const Step steps[] = {
      {false, false, nullptr},  // before any choice the camera stays
      {false, true, "Truck"},
      {false, false, "Truck"},  // no machine active: the one chosen last
      {true, true, "Carrier"},  // both on: the carrier wins
      {false, false, "Carrier"},
  };
  for (const Step& s : steps) {
    panels(s.carrier, s.truck);
    // Both machines move every row, in different directions, so a camera that stood still or
    // followed the other one would miss the expected point.
    game.object("Carrier")->setPosition(game.object("Carrier")->position() + Vec3(1, 0, 2));  // machines move
    game.object("Truck")->setPosition(game.object("Truck")->position() + Vec3(-1, 0, 3));
    game.step();
    expectAt(camera->object().position(), s.followed ? behind(s.followed) : start, s.followed ? s.followed : "none");
    EXPECT_EQ(camera->targetCam.get(), s.followed ? game.object(s.followed) : nullptr);
  }
}

TEST_F(CameraZKTTest, KeepsItsCompassSideWhenTheMachineTurns) {
  panels(true, false);
  Object* carrier = game.object("Carrier");
  Quat cameraTurn = camera->object().rotation();
  // A camera fixed to the machine's back would swing round to world -x at 90 degrees; the expected
  // offset stays on -z for all four.
  for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
    carrier->setLocalRotation(quatAngleAxis(yaw, {0, 1, 0}));
    game.step();
    Vec3 offset = camera->object().position() - carrier->position();
    expectAt(offset, {0, 0, -camera->distance}, "world -z of the machine, at its height");
  }
  // Unit quaternions have a dot product of 1 when they are equal.
  EXPECT_NEAR(glm::dot(camera->object().rotation(), cameraTurn), 1, 1e-6) << "the camera is not turned";
}

// `%s` receives the path of the object to be moved. Follow minus Player gives the starting offset:
// (1, 3, -4) - (1, 0, 2) = (0, 3, -6).
const char* kFollowScene = R"({ "objects": [
  { "name": "Player", "position": [1, 0, 2] },
  { "name": "Rig", "position": [10, 5, -4], "rotation": [0, 90, 0],
    "children": [ { "name": "Cam" } ] },
  { "name": "Follow", "position": [1, 3, -4],
    "components": [ { "type": "SeguirCamera", "player": "Player", "camTransform": "%s" } ] } ] })";

std::string followScene(const char* cam) {
  char buf[1024];
  std::snprintf(buf, sizeof buf, kFollowScene, cam);
  return buf;
}

TEST(SeguirCamera, KeepsTheStartingOffset) {
  GameTestContext game;
  game.loadText(followScene("Follow"));
  game.step();
  auto* follow = game.first<SeguirCamera>();
  expectAt(follow->offset, {0, 3, -6}, "offset");
  game.object("Player")->setPosition({20, 1, 7});
  game.step();
  expectAt(game.object("Follow")->position(), {20, 4, 1}, "with no parent it follows exactly");
}

// The offset still comes from Follow, not from Cam: (5, 0, 5) + (0, 3, -6) = (5, 3, -1). Rig is
// shifted and turned, so local and world positions differ.
TEST(SeguirCamera, UnderAParentTheSumIsALocalPosition) {
  GameTestContext game;
  game.loadText(followScene("Rig/Cam"));
  game.step();
  game.object("Player")->setPosition({5, 0, 5});
  game.step();
  Object* cam = game.object("Rig/Cam");
  expectAt(cam->localPosition(), {5, 3, -1}, "local position");
  expectAt(cam->position(), game.object("Rig")->transformPoint({5, 3, -1}), "world position");
}

TEST(SeguirCamera, StaysOnceThePlayerIsGone) {
  GameTestContext game;
  game.loadText(followScene("Follow"));
  game.step();
  game.object("Player")->setPosition({3, 0, 3});
  game.step();
  game.object("Player")->destroy();
  // Several frames run without the player; the camera must keep its last sum, (3, 0, 3) + (0, 3,
  // -6).
  game.step(3);
  expectAt(game.object("Follow")->position(), {3, 3, -3}, "where it was");
}

}  // namespace
}  // namespace halvaro::test
