// The views of a level: the view button steps through them for the active machine and
// each machine keeps its own; the chase view turns with the machine; no view goes into
// the ground or through what stands between it and the machine.
#include "cameras/CameraZKT.h"
#include "cameras/ChaseView.h"
#include "cameras/OrbitView.h"
#include "cameras/ViewClearance.h"
#include "cameras/ViewSwitch.h"
#include "crane/ZKTCompactCrane.h"
#include "tests/scene/GameTestContext.h"

namespace halvaro::test {
namespace {

class LevelViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.loadScene("Level1");
    game.step();
    tap("ObjectiveCard/Box/Start");
    views = game.first<ViewSwitch>();
    ASSERT_NE(views, nullptr);
  }
  // A tap on an on-screen button, through the HUD's hit test.
  void tap(const char* button) {
    const UiItem* item = nullptr;
    for (const UiItem& i : game.scene().system<RenderSystem>()->router().layout())
      if (i.object == game.object(button)) item = &i;
    ASSERT_NE(item, nullptr) << button << " is on screen";
    RawInput& raw = game.engine->input().raw();
    const Vec2 c(item->rect.x + item->rect.width / 2, item->rect.y + item->rect.height / 2);
    raw.fingers = {{7, Vec2(c.x, raw.screenSize.y - c.y)}};
    game.step();
    raw.fingers.clear();
    game.step(2);
  }
  void tapViewButton() { tap("Hud/ViewButton"); }
  void select(const char* button) {
    game.click(button);
    game.simulate(2.5);  // the start (and switch) sequences
  }
  Camera* drawnFrom() { return game.scene().system<RenderSystem>()->mainCamera(); }
  GameTestContext game;
  ViewSwitch* views = nullptr;
};

TEST_F(LevelViewsTest, TheButtonStepsThroughTheViewsAndEachMachineKeepsItsOwn) {
  tapViewButton();
  EXPECT_EQ(views->view, ViewSwitch::Machine) << "before a machine is chosen the scene's camera stays";
  select("Hud/SelectCarrier");
  ASSERT_EQ(game.first<CameraZKT>()->targetCam.get(), game.object("Carrier"));
  struct Step {
    int view;
    const char* camera;  // the object drawn from
  };
  const Step carrier[] = {{ViewSwitch::Chase, "ChaseCam"},
                          {ViewSwitch::Orbit, "OrbitRig/OrbitCam"},
                          {ViewSwitch::Machine, "CameraRig/MainCamera"},  // the crane is off: no operator's seat
                          {ViewSwitch::Chase, "ChaseCam"},
                          {ViewSwitch::Orbit, "OrbitRig/OrbitCam"}};
  for (const Step& s : carrier) {
    tapViewButton();
    EXPECT_EQ(views->view, s.view);
    EXPECT_EQ(&drawnFrom()->object(), game.object(s.camera));
  }
  select("Hud/SelectTruck");
  EXPECT_EQ(views->view, ViewSwitch::Machine) << "the truck starts with its own choice";
  tapViewButton();
  EXPECT_EQ(views->view, ViewSwitch::Chase);
  select("Hud/SelectCarrier");
  EXPECT_EQ(views->view, ViewSwitch::Orbit) << "the carrier's choice was kept";
  EXPECT_EQ(views->truckView, ViewSwitch::Chase);
}

TEST_F(LevelViewsTest, TheOperatorsSeatIsAViewOnlyWhileTheCraneIsPowered) {
  select("Hud/SelectCarrier");
  auto* crane = game.first<ZKTCompactCrane>();
  crane->onCraneCom_Bool = true;  // powered (the crane's own tests press its button)
  for (int i = 0; i < 3; ++i) tapViewButton();
  ASSERT_EQ(views->view, ViewSwitch::Operator);
  Object* cabin = game.object("Carrier/Crane/CabinRail/CabinCarriage/CabinArm/Cabin");
  Object* eye = &drawnFrom()->object();
  EXPECT_LT(glm::distance(eye->position(), cabin->position()), 2) << "from the cabin seat";
  EXPECT_GT(glm::dot(eye->forward(), cabin->forward()), 0.9f) << "looking out where the cabin looks";
  crane->onCraneCom_Bool = false;
  game.step();
  EXPECT_EQ(views->view, ViewSwitch::Machine) << "switched off: back to the machine camera";
}

// A machine (a bare object, turned by hand) with the chase view behind it.
const char* kChase = R"({ "objects": [
  { "name": "Machine", "position": [0, 0, 0] },
  { "name": "Chase", "components": [ { "type": "Camera" },
    { "type": "ChaseView", "distance": 12, "height": 5, "target": "Machine" } ] } ] })";

TEST(ChaseView, StaysBehindTheHeadingAfterAUTurnLookingAtTheMachine) {
  GameTestContext game;
  game.loadText(kChase);
  Object* machine = game.object("Machine");
  Object* cam = game.object("Chase");
  for (float yaw : {0.0f, 180.0f, 90.0f}) {
    machine->setRotation(quatAngleAxis(yaw, {0, 1, 0}));
    game.simulate(3);
    const Vec3 off = cam->position() - machine->position();
    EXPECT_NEAR(glm::dot(off, machine->forward()), -12, 0.1f) << "behind, after turning to " << yaw;
    EXPECT_NEAR(off.y, 5, 0.1f);
    EXPECT_GT(glm::dot(cam->forward(), glm::normalize(-off)), 0.9f) << "looking at the machine";
  }
}

// The ground, a wall between the machine and where a view would stand, and the machine's own box.
const char* kWall = R"({ "objects": [
  { "name": "Ground", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [200, 1, 200] } ] },
  { "name": "Wall", "position": [0, 3, -8], "components": [ { "type": "BoxCollider", "size": [20, 6, 1] } ] },
  { "name": "Machine", "position": [30, 1, 0], "components": [ { "type": "BoxCollider", "size": [3, 2, 8] } ] } ] })";

TEST(ViewClearance, AViewIsPulledInFrontOfWhatIsInTheWayAndKeptAboveTheGround) {
  GameTestContext game;
  game.loadText(kWall);
  game.step();
  struct Case {
    Vec3 target, desired, expected;
    const char* what;
  };
  const Case cases[] = {
      {{0, 2, 0}, {0, 2, -20}, {0, 2, -7.2f}, "in front of the wall"},
      {{0, 2, 0}, {0, 2, 12}, {0, 2, 12}, "nothing in the way"},
      {{0, 2, 0}, {0, -6, 12}, {0, 0.6f, 12 * (2 - 0.6f) / 8}, "not under the ground"},  // roughly: clamped
      {{30, 1, 0}, {30, 4, -14}, {30, 4, -14}, "out of the machine's own box"},
  };
  for (const Case& c : cases) {
    const Vec3 at = clearView(game.scene(), c.target, c.desired, game.object("Machine"));
    if (std::string(c.what) == "not under the ground") {
      EXPECT_GE(at.y, 0.6f - 1e-4f) << c.what;
      EXPECT_LT(glm::distance(at, c.target), glm::distance(c.desired, c.target)) << c.what;
    } else {
      EXPECT_NEAR(glm::distance(at, c.expected), 0, 0.05f) << c.what << ": at " << toString(at);
    }
  }
}

}  // namespace
}  // namespace halvaro::test
