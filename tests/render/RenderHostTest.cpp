#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/RenderHost.h"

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

}  // namespace
}  // namespace halvaro
