// The touch camera rigs, driven as a player drives them: the pointer, its buttons, the
// wheel and fingers go into the engine's raw input and through the HUD's routing.
#include <cmath>

#include "cameras/HoriPivot.h"
#include "cameras/PinchZoom.h"
#include "cameras/ScopeZoom.h"
#include "cameras/VertPivot.h"
#include "cameras/VertPivot_Sphere.h"
#include "engine/render/backend/GuiLayer.h"
#include "tests/scene/GameTestContext.h"

namespace halvaro::test {
namespace {

// A pivot turning sideways, a camera on it that pans and tilts and zooms, and a HUD
// with a stick at the bottom left (800 x 400 canvas on a 1280 x 720 screen: the stick
// covers about x 26..230, y 490..694 from the top-left).
const char* kRig = R"({ "objects": [
  { "name": "Pivot", "components": [ { "type": "HoriPivot", "rotationSpeed": 1, "lerpSpeed": 3 } ], "children": [
    { "name": "Cam", "position": [0, 10, -20], "rotation": [10, 0, 0], "components": [
      { "type": "Camera", "fieldOfView": 30 },
      { "type": "VertPivot", "cameraTopLimit": 30, "cameraBottomLimit": 0, "thresholdTop": 20,
        "thresholdBottom": 5, "moveSpeed": 0.5, "rotationSpeed": 1, "lerpSpeed": 3, "showGUI": false },
      { "type": "PinchZoom", "showGUI": false }, { "type": "ScopeZoom" } ] } ] },
  { "name": "Hud", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Stick", "components": [
      { "type": "RectTransform", "anchor": [0, 0], "pivot": [0, 0], "anchoredPosition": [16, 16], "size": [115, 115] },
      { "type": "TouchStick", "horizontalAxis": "HoriManejo", "verticalAxis": "VertiManejo" } ] } ] } ] })";

class RigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.loadText(kRig);
    game.step();
  }
  RawInput& raw() { return game.engine->input().raw(); }
  void button(int b, bool down) { game.setKey(*keyFromName(b == 0 ? "Mouse0" : "Mouse1"), down); }
  // Fingers by id at pixels from the top-left; the list replaces what is down.
  void fingers(std::initializer_list<std::pair<int, Vec2>> list) {
    raw().fingers.clear();
    for (auto& [id, at] : list) raw().fingers.push_back({id, Vec2(at.x, raw().screenSize.y - at.y)});
  }
  void movePointer(Vec2 by) { raw().pointer += by; }
  float yaw() { return game.object("Pivot")->rotation() == Quat(1, 0, 0, 0) ? 0 : eulerFromQuat(game.object("Pivot")->rotation()).y; }
  Camera& camera() { return *game.find<Camera>("Pivot/Cam"); }
  GameTestContext game;
};

TEST_F(RigTest, ADragTurnsFromTheFourthFrameOfAHoldAndRunsOnAfterTheRelease) {
  struct Case {
    int framesHeld;
    float expectedYaw;  // degrees: 2 a frame (20 pixels x 0.1) from the fourth frame on
  };
  for (const Case c : {Case{1, 0}, Case{3, 0}, Case{4, 2}, Case{6, 6}}) {
    game.object("Pivot")->setRotation(Quat(1, 0, 0, 0));
    game.find<HoriPivot>("Pivot")->speed = 0;
    button(0, true);
    for (int i = 0; i < c.framesHeld; ++i) {
      movePointer({20, 0});
      game.step();
    }
    EXPECT_NEAR(yaw(), c.expectedYaw, 1e-3) << "held " << c.framesHeld << " frames";
    button(0, false);
    game.step();
    const float afterRelease = yaw();
    if (c.expectedYaw > 0) {
      EXPECT_GT(afterRelease, c.expectedYaw) << "the turn runs on after the release";
    }
    game.simulate(4);
    EXPECT_NEAR(game.find<HoriPivot>("Pivot")->speed, 0, 1e-3) << "and dies away";
    EXPECT_EQ(game.find<HoriPivot>("Pivot")->holdTimer, 0) << "the release resets the hold";
  }
}

TEST_F(RigTest, TwoFingersStopThePivotsAtOnceAndOneFramePassesAfterTheyDrop) {
  Vec2 a{640, 300};
  auto dragOne = [&](std::initializer_list<std::pair<int, Vec2>> others = {}) {
    a.x += 20;
    raw().fingers.clear();
    fingers({{1, a}});
    for (auto& [id, at] : others) raw().fingers.push_back({id, Vec2(at.x, raw().screenSize.y - at.y)});
    game.step();
  };
  for (int i = 0; i < 6; ++i) dragOne();
  ASSERT_GT(yaw(), 0) << "one finger drags";
  struct Step {
    bool second;     // a second finger down in this frame
    bool turns;      // the pivot turns in this frame
  };
  // The lift is reported once as an ended touch (still two touches), then one frame passes.
  const Step steps[] = {{true, false}, {true, false}, {true, false}, {false, false}, {false, false}, {false, true}};
  for (const Step& s : steps) {
    const float before = yaw();
    if (s.second) dragOne({{2, Vec2(900, 300)}});
    else dragOne();
    if (s.turns) EXPECT_GT(yaw(), before);
    else EXPECT_FLOAT_EQ(yaw(), before) << "no momentum either";
  }
  EXPECT_EQ(game.find<HoriPivot>("Pivot")->lastTouch, 1);
}

TEST_F(RigTest, TheVerticalPivotTiltsOnlyBeyondItsThresholdsAndWithinItsClamps) {
  struct Case {
    float startHeight, moveSpeed;
    float pointerDy;  // pixels a frame, y up: up lowers the pivot and tilts it up
    int frames;
    float height, rotationY;
  };
  const Case cases[] = {
      {10, 0.5f, 10, 6, 8.5f, 0},    // between the thresholds: moves (3 frames of 0.5 m), no tilt
      {12, 0.5f, -10, 14, 17.5f, 0}, // rises, still below the top threshold: no tilt
      {30, 1, -20, 60, 30, -30},     // at the top limit: tilts down to its clamp
      {30, 0, 20, 60, 30, 1},        // at the top the tilt goes up to 1 degree only
      {2, 0, -20, 60, 2, 1},         // at the bottom the tilt goes down to 1 degree only
      {2, 0, 20, 60, 2, 30},         // and up to 30
      {3, 1, 20, 60, 0, 30},         // the bottom limit holds
  };
  for (const Case& c : cases) {
    auto* vp = game.find<VertPivot>("Pivot/Cam");
    Object* cam = game.object("Pivot/Cam");
    cam->setPosition({0, c.startHeight, -20});
    cam->setLocalRotation(vp->originalRotation);
    vp->rotationY = 0;
    vp->speed = 0;
    vp->moveSpeed = c.moveSpeed;
    button(0, true);
    for (int i = 0; i < c.frames; ++i) {
      movePointer({0, c.pointerDy});
      game.step();
    }
    button(0, false);
    game.step();
    vp->speed = 0;
    const std::string where = "from " + std::to_string(c.startHeight) + " m, dy " + std::to_string(c.pointerDy);
    EXPECT_NEAR(cam->position().y, c.height, 0.5f) << where << " (the release frame runs on a little)";
    EXPECT_NEAR(vp->rotationY, c.rotationY, 1e-3) << where;
    const float pitch = std::fmod(cam->localEulerAngles().x + 540, 360) - 180;
    EXPECT_NEAR(pitch, 10 - vp->rotationY, 1e-2) << where << ": the tilt turns about the left axis";
  }
}

TEST_F(RigTest, APinchNarrowsOrWidensOnlyWhenBothFingersMoveFast) {
  struct Case {
    float move0, move1;  // pixels a frame along x of each finger (at 60 frames a second)
    int frames;
    float fov;
  };
  const Case cases[] = {
      {-5, 5, 1, 27},       // apart: one step of 3 degrees narrower
      {5, -5, 2, 36},       // together: wider
      {-5, 0.05f, 3, 30},   // one finger at 3 px/s: no zoom
      {-5, 0, 3, 30},       // one finger still: not a pinch
      {-5, 5, 30, 15},      // never narrower than maxIn
      {5, -5, 30, 40},      // never wider than maxOut
  };
  for (const Case& c : cases) {
    camera().fieldOfView = 30;
    game.find<PinchZoom>("Pivot/Cam")->currentZoomLevel = 30;  // the scope zoom rests there
    Vec2 f0{300, 300}, f1{1000, 300};
    fingers({{1, f0}, {2, f1}});
    game.step();
    for (int i = 0; i < c.frames; ++i) {
      f0.x += c.move0;
      f1.x += c.move1;
      fingers({{1, f0}, {2, f1}});
      game.step();
    }
    EXPECT_FLOAT_EQ(camera().fieldOfView, c.fov) << c.move0 << ", " << c.move1 << " x " << c.frames;
    fingers({});
    game.step(2);
  }
  EXPECT_FLOAT_EQ(game.find<PinchZoom>("Pivot/Cam")->currentZoomLevel, 40);
}

TEST_F(RigTest, TheWheelZoomsAStepAFrameWithinTheBounds) {
  const std::pair<float, float> cases[] = {{1, 27}, {-1, 33}, {20, 15}, {-20, 40}};
  for (auto [steps, fov] : cases) {
    camera().fieldOfView = 30;
    for (int i = 0; i < std::abs(steps); ++i) {
      raw().scroll = steps > 0 ? 1 : -1;
      game.step();
    }
    EXPECT_FLOAT_EQ(camera().fieldOfView, fov) << steps << " wheel steps";
  }
}

TEST_F(RigTest, TheScopeZoomsInWhileHeldAndReturnsToThePinchLevel) {
  struct Case {
    const char* how;
    bool twoButtons;  // else three fingers
  };
  for (const Case c : {Case{"both mouse buttons", true}, Case{"three fingers", false}}) {
    camera().fieldOfView = 30.4f;
    game.find<PinchZoom>("Pivot/Cam")->currentZoomLevel = 30.4f;
    float least = 100;
    for (int i = 0; i < 40; ++i) {
      if (c.twoButtons) button(0, true), button(1, true);
      else fingers({{1, {500, 300}}, {2, {600, 300}}, {3, {700, 300}}});
      game.step();
      least = std::min(least, camera().fieldOfView);
    }
    EXPECT_LE(least, 15) << c.how;
    EXPECT_GT(least, 15 - 0.75f) << c.how << ": it stops once at or below MaxIn";
    button(0, false), button(1, false);
    fingers({});
    float most = 0;
    for (int i = 0; i < 40; ++i) {
      game.step();
      most = std::max(most, camera().fieldOfView);
    }
    EXPECT_GE(most, 30.4f) << c.how << ": back to the pinch zoom's level";
    EXPECT_LT(most, 30.4f + 0.75f) << c.how << ": and no wider than one step beyond it";
    EXPECT_FALSE(game.find<ScopeZoom>("Pivot/Cam")->isZooming);
  }
}

TEST_F(RigTest, ATouchTakenByTheHudMovesNoRig) {
  Object* cam = game.object("Pivot/Cam");
  const Vec3 start = cam->position();
  Vec2 thumb{120, 600};  // on the stick
  for (int i = 0; i < 20; ++i) {
    thumb += Vec2(3, -3);
    fingers({{1, thumb}});
    game.step();
    EXPECT_TRUE(game.engine->input().touches()[0].takenByUi);
  }
  EXPECT_EQ(yaw(), 0) << "a thumb on the stick does not turn the camera";
  EXPECT_EQ(cam->position(), start);
  EXPECT_NE(game.scene().controls().axis("HoriManejo"), 0) << "it drives the stick";

  // The mouse is finger 0 and the pointer: held on the stick, it turns nothing either.
  button(0, true);
  for (int i = 0; i < 10; ++i) {
    raw().pointer = Vec2(100 + i * 5, 100);
    fingers({{0, Vec2(100 + i * 5, 620)}});
    game.step();
  }
  button(0, false);
  fingers({});
  game.step();
  EXPECT_EQ(yaw(), 0);

  // A thumb on the stick and a finger on the view: the finger drags, alone.
  Vec2 view{700, 300};
  for (int i = 0; i < 8; ++i) {
    view.x += 20;
    fingers({{1, thumb}, {2, view}});
    game.step();
  }
  EXPECT_GT(yaw(), 0) << "a free finger beside a thumb on the HUD is a one-finger drag";
  EXPECT_FLOAT_EQ(camera().fieldOfView, 30) << "and no pinch";
}

TEST(SphereOrbit, ADragTiltsWithinItsBoundsAndTheTurnStays) {
  GameTestContext game;
  game.loadScene("SetUpSphereOrbit");
  game.step();
  auto* sphere = game.first<VertPivot_Sphere>();
  RawInput& raw = game.engine->input().raw();
  raw.pointer = {640, 360};
  game.step();
  game.setKey(*keyFromName("Mouse0"), true);
  for (int i = 0; i < 120; ++i) {
    raw.pointer += Vec2(10, 10);
    game.step();
  }
  EXPECT_FLOAT_EQ(sphere->rotationY, -sphere->minimumTilt) << "pointer up tilts up to its bound";
  const float turned = sphere->orbitAngle;
  EXPECT_GT(turned, 100) << "sideways turns about the world's up axis";
  game.setKey(*keyFromName("Mouse0"), false);
  game.simulate(5);
  EXPECT_NEAR(sphere->horiSpeed, 0, 1e-3);
  const float yaw = eulerFromQuat(sphere->object().localRotation()).y;
  EXPECT_NEAR(std::fmod(yaw - sphere->orbitAngle + 720, 360), 0, 0.5f) << "the turn is kept, not sprung back";
  for (int i = 0; i < 120; ++i) {
    game.setKey(*keyFromName("Mouse0"), true);
    raw.pointer -= Vec2(0, 10);
    game.step();
  }
  EXPECT_FLOAT_EQ(sphere->rotationY, -sphere->maximumTilt);
}

using Widget = render::GuiLayer::Widget;

// The GUI's last frame as "caption@x,y" and value rows, read as a player reads the screen.
std::vector<std::string> shown(GameTestContext& game, Widget::Kind kind) {
  std::vector<std::string> out;
  for (const Widget& w : game.display->gui()->widgets())
    if (w.kind == kind)
      out.push_back(w.text + "@" + std::to_string(int(w.rect.x)) + "," + std::to_string(int(w.rect.y)) + "," +
                    std::to_string(int(w.rect.width)) + "x" + std::to_string(int(w.rect.height)));
  return out;
}

TEST(ShowroomGui, RowsShowTheirCaptionsAndValuesAndTheSlidersSetWholeNumbers) {
  GameTestContext game;
  game.loadScene("SetUpSample");
  game.step(2);
  ASSERT_NE(game.display->gui(), nullptr);
  const std::vector<std::string> labels = {
      "Camera Top Limit@25,25,150x50",        "50.00@200,25,50x50",
      "Camera Bot Limit@25,50,150x50",        "0.00@200,50,50x50",
      "Top Rotation Threshold@25,75,150x50",  "25.00@200,75,50x50",
      "Bot Rotation Threshold@25,100,150x50", "2.00@200,100,50x50",
      "Camera Movement Speed@25,125,150x50",  "0.15@200,125,50x50",
      "Camera Rotation Speed@25,150,150x50",  "0.60@200,150,50x50",
      "Zoom Speed@25,175,150x50",             "3@200,175,50x50",
      "Camera Minimum Zoom@25,200,150x50",    "40@200,200,50x50",
      "Camera Maximum Zoom@25,225,150x50",    "15@200,225,50x50"};
  EXPECT_EQ(shown(game, Widget::Kind::Label), labels);
  EXPECT_EQ(shown(game, Widget::Kind::Button), std::vector<std::string>{"Sphere\nOrbit@1180,25,75x50"});
  EXPECT_EQ(shown(game, Widget::Kind::Slider).size(), 9u);

  // The "Zoom Speed" slider (250..350 at y 180..200) dragged past its right end: 5.
  RawInput& raw = game.engine->input().raw();
  auto at = [&](float x, float y) { raw.pointer = Vec2(x, raw.screenSize.y - y); };
  at(300, 190);
  game.step();
  game.setKey(*keyFromName("Mouse0"), true);
  for (float x = 300; x <= 400; x += 10) {
    at(x, 190);
    game.step();
  }
  game.setKey(*keyFromName("Mouse0"), false);
  game.step(2);
  EXPECT_EQ(game.first<PinchZoom>()->speed, 5);
  EXPECT_EQ(shown(game, Widget::Kind::Label)[13], "5@200,175,50x50");
  EXPECT_NEAR(eulerFromQuat(game.object("CameraRig")->rotation()).y, 150, 3)
      << "a drag on a slider is the GUI's, not the camera's";
}

TEST(ShowroomGui, TheSceneButtonsSwitchBetweenTheShowroomsAndTheMenu) {
  GameTestContext game;
  game.loadScene("MainMenu");
  game.step();
  game.click("MenuCanvas/Showroom");
  ASSERT_EQ(game.scene().name(), "SetUpSample");
  RawInput& raw = game.engine->input().raw();
  struct Press {
    const char* caption;
    const char* lands;
  };
  for (const Press p : {Press{"Sphere\nOrbit", "SetUpSphereOrbit"}, Press{"Pan\nOrbit", "SetUpSample"}}) {
    game.step();
    EXPECT_EQ(shown(game, Widget::Kind::Button).back().substr(0, std::string(p.caption).size()), p.caption);
    raw.pointer = Vec2(1280 - 100 + 37, 720 - 50);
    game.step();
    game.setKey(*keyFromName("Mouse0"), true);
    game.step();
    game.setKey(*keyFromName("Mouse0"), false);
    game.step();
    EXPECT_EQ(game.scene().name(), p.lands) << "after pressing " << p.caption;
  }
  game.click("Hud/Back");
  EXPECT_EQ(game.scene().name(), "MainMenu");
}

TEST(ClampAngle, WrapsOnceThenClamps) {
  const float cases[][4] = {{-370, -30, 30, -10}, {370, -30, 30, 10}, {-800, -1000, 1000, -440},
                            {45, -30, 1, 1},      {-45, -30, 1, -30}, {0.5f, 1, 30, 1}};
  for (auto& c : cases) EXPECT_FLOAT_EQ(ClampAngle(c[0], c[1], c[2]), c[3]) << c[0];
}

}  // namespace
}  // namespace halvaro::test
