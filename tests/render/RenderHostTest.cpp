#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/RenderHost.h"
#include "tests/NoDevice.h"

namespace halvaro {
namespace {

TEST(RenderHostTest, WindowInputBecomesTheCoresRawInputWithTheMouseAsOneFinger) {
  render::WindowInput w;
  w.framebufferSize = {800, 400};
  w.keysHeld = {"A", "Space", "LeftShift", "NoSuchKey"};
  w.mouseButtons = {true, false, true};
  w.pointer = {100, 50};  // from the top-left
  w.scroll = {0, 2};
  w.gamepad.connected = true;
  w.gamepad.axes[1] = 0.5f;  // left stick pushed up
  w.gamepad.buttons[1] = true;

  Input input;
  applyWindowInput(w, &input.raw());
  input.capture(1 / 60.0f);
  for (const char* k : {"A", "Space", "LeftShift", "Mouse0", "Mouse2"}) EXPECT_TRUE(input.key(*keyFromName(k))) << k;
  EXPECT_FALSE(input.key(*keyFromName("Mouse1")));
  EXPECT_TRUE(input.keyDown(*keyFromName("Space")));
  EXPECT_EQ(input.pointerPosition(), Vec2(100, 350)) << "the core counts from the bottom";
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].position, Vec2(100, 350));
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(input.axis("Mouse ScrollWheel"), 0.2f);
  EXPECT_TRUE(input.gamepad().connected);
  EXPECT_FLOAT_EQ(input.gamepad().axes[static_cast<int>(GamepadAxis::LeftY)], 0.5f);
  EXPECT_TRUE(input.gamepad().buttons[static_cast<int>(GamepadButton::B)]);
  EXPECT_EQ(input.screenSize(), Vec2(800, 400));

  w.mouseButtons = {false, false, false};
  w.keysHeld = {"A"};
  w.scroll = {0, 0};
  applyWindowInput(w, &input.raw());
  input.capture(1 / 60.0f);
  EXPECT_TRUE(input.keyUp(*keyFromName("Space")));
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended) << "the finger lifts with the button";
  EXPECT_FLOAT_EQ(input.axis("Mouse ScrollWheel"), 0);
}

// On a slow frame the button can go up and down again between two polls: the press on
// the stick ends there and a new one starts where the pointer is now (a brake pressed
// right after letting go of the stick must not drag the stick across the screen).
TEST(RenderHostTest, AReleaseAndAPressBetweenTwoFramesAreTwoTouches) {
  render::WindowInput w;
  w.framebufferSize = {800, 400};
  w.mouseButtons = {true, false, false};
  w.mousePresses = 1;
  w.pointer = {100, 300};
  Input input;
  applyWindowInput(w, &input.raw());
  input.capture(1 / 60.0f);
  ASSERT_EQ(input.touchCount(), 1);
  const int first = input.touches()[0].fingerId;

  w.mousePresses = 2;  // released and pressed again since the last frame
  w.pointer = {700, 300};
  applyWindowInput(w, &input.raw());
  input.capture(1 / 60.0f);
  ASSERT_EQ(input.touchCount(), 2);
  for (const Touch& t : input.touches()) {
    if (t.fingerId == first) {
      EXPECT_EQ(t.phase, TouchPhase::Ended);
      EXPECT_EQ(t.position, Vec2(100, 100)) << "the first press lets go where it was";
    } else {
      EXPECT_EQ(t.phase, TouchPhase::Began);
      EXPECT_EQ(t.position, Vec2(700, 100));
    }
  }
}

TEST(RenderHostTest, ReportedTouchesAreTheFingersAndTheMouseIsNoneOfThem) {
  render::WindowInput w;
  w.framebufferSize = {1688, 780};
  w.mouseButtons = {true, false, false};  // a browser's first touch also moves the mouse
  w.touches = {{7, {100, 700}}, {3, {1500, 80}}};

  Input input;
  applyWindowInput(w, &input.raw());
  input.capture(1 / 60.0f);
  ASSERT_EQ(input.touchCount(), 2) << "two thumbs at once, and no third finger from the mouse";
  EXPECT_EQ(input.touches()[0].fingerId, 7);
  EXPECT_EQ(input.touches()[0].position, Vec2(100, 80)) << "the core counts from the bottom";
  EXPECT_EQ(input.touches()[1].fingerId, 3);
  EXPECT_EQ(input.touches()[1].position, Vec2(1500, 700));

  w.touches = {{3, {1490, 90}}};  // the first thumb lifts, the second moves
  applyWindowInput(w, &input.raw());
  input.capture(1 / 60.0f);
  int moved = 0, ended = 0;
  for (const Touch& t : input.touches()) {
    if (t.fingerId == 3 && t.phase == TouchPhase::Moved) ++moved;
    if (t.fingerId == 7 && t.phase == TouchPhase::Ended) ++ended;
  }
  EXPECT_EQ(moved, 1);
  EXPECT_EQ(ended, 1);
}

RenderHostSettings headless(glm::ivec2 size, bool startInBackground) {
  RenderHostSettings s;
  s.mode = RenderHostSettings::Mode::Headless;
  s.size = size;
  s.samples = 0;
  s.startInBackground = startInBackground;
  return s;
}

// A display that cannot be made on the start-up thread says why from finishStart, as
// create() says it of one made at once, and the host stays one without a GPU.
TEST(RenderHostTest, AFailureOnTheStartUpThreadIsReportedByFinishStart) {
  for (glm::ivec2 size : {glm::ivec2(0, 720), glm::ivec2(1280, -4), glm::ivec2(20000, 720)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    std::string atOnce, error, again;
    EXPECT_EQ(RenderHost::create(headless(size, false), &atOnce), nullptr);
    std::unique_ptr<RenderHost> host = RenderHost::create(headless(size, true), &error);
    ASSERT_NE(host, nullptr) << error;
    EXPECT_FALSE(host->finishStart(&error));
    EXPECT_NE(error.find("out of range"), std::string::npos) << error;
    EXPECT_EQ(error, atOnce);
    EXPECT_FALSE(host->hasGpu());
    EXPECT_FALSE(host->finishStart(&again));
    EXPECT_EQ(again, atOnce) << "asked again, the same answer";
  }
}

// A host dropped before its display was taken over waits for the start-up thread and
// frees what it made; the next host still gets a display and draws on it.
TEST(RenderHostTest, AHostDroppedWhileItsDisplayStartsLeavesNothingBehind) {
  std::string error;
  RenderHost::create(headless({64, 36}, true), &error).reset();
  std::unique_ptr<RenderHost> host = RenderHost::create(headless({64, 36}, true), &error);
  ASSERT_NE(host, nullptr) << error;
  if (!host->finishStart(&error)) HALVARO_NO_DEVICE("no headless GL: " + error);
  ASSERT_TRUE(host->hasGpu());
  host->renderer()->render(render::Frame{}, host->target());
  EXPECT_EQ(host->context()->readPixels().width, 64);
  EXPECT_EQ(host->renderer()->takeGlErrors(&error), 0) << error;
}

}  // namespace
}  // namespace halvaro
