/*
 * Drives the immediate-mode GUI with made-up pointer input, one begin/end pair per frame, and
 * checks both the pixels it draws and the way its widgets react. Widgets are declared anew every
 * frame while the GuiLayer lives through the whole test, so a press, hold and release must be
 * played as successive frames. Each end puts the widgets into the renderer's HUD batch, which the
 * test then either draws or clears.
 */
#include "RenderFixture.h"

namespace halvaro::render::test {
namespace {

class GuiLayerTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // A skip in the base SetUp returns only from that function. Without this check the next lines
    // would use a renderer that was never made.
    if (IsSkipped()) return;
    std::string error;
    gui_ = GuiLayer::create(&renderer().textures(), kDefaultFont, 16, &error);
    ASSERT_TRUE(gui_) << error;
  }
  static GuiInput pointer(glm::vec2 p, bool down) {
    GuiInput in;
    in.pointer = p;
    in.buttons[0] = down;
    return in;
  }
  std::unique_ptr<GuiLayer> gui_;
};

TEST_F(GuiLayerTest, LabelsSlidersAndButtonsDrawWithoutGlErrors) {
  Frame f;
  f.camera = lookAt({0, 2, -6}, {0, 1, 0});
  float value = 75;
  for (int frame = 0; frame < 3; ++frame) {
    gui_->begin(pointer({10, 10}, false), 1 / 60.0f, {800, 400});
    gui_->label({25, 25, 150, 50}, "Camera Top Limit");
    gui_->slider({250, 30, 100, 20}, &value, 50, 150);
    gui_->label({200, 25, 50, 50}, "75.00");
    gui_->button({700, 25, 75, 50}, "Sphere\nOrbit");
    gui_->end(&renderer().hud());
    const ImageData img = draw(f, {800, 400});  // the fixture fails the test on any GL error
    if (frame == 2) {
      int white = 0;
      // Only the upper half of the label's 50-pixel-high rectangle is searched, over its full
      // width.
      for (int y = 25; y < 50; ++y)
        for (int x = 25; x < 175; ++x) {
          const glm::u8vec4 p = img.at(x, y);
          white += p.x > 220 && p.y > 220 && p.z > 220;
        }
      EXPECT_GT(white, 40) << "label text should be drawn in white";
    }
  }
  EXPECT_EQ(value, 75) << "an untouched slider keeps its value";
}

TEST_F(GuiLayerTest, ButtonReportsOneClickForAPressAndReleaseOverIt) {
  const PixelRect button{700, 25, 75, 50};
  struct Step {
    glm::vec2 at;
    bool down;
  };
  // Plays one frame per step and counts the frames in which the button reports a click. The layer
  // is shared by successive calls, so every sequence begins and ends with the button up.
  auto clicks = [&](std::initializer_list<Step> steps) {
    int n = 0;
    for (const Step& s : steps) {
      gui_->begin(pointer(s.at, s.down), 1 / 60.0f, {800, 400});
      n += gui_->button(button, "Pan\nOrbit");
      gui_->end(&renderer().hud());
      // Nothing is drawn here, so the batch is emptied by hand to keep these widgets out of a
      // later frame.
      renderer().hud().clear();
    }
    return n;
  };
  const glm::vec2 over = button.center(), away{100, 300};
  EXPECT_EQ(clicks({{over, false}, {over, true}, {over, true}, {over, false}, {over, false}}), 1);
  EXPECT_EQ(clicks({{away, false}, {away, true}, {away, false}}), 0);
  EXPECT_EQ(clicks({{over, false}, {over, true}, {away, true}, {away, false}}), 0) << "released off the button";
}

TEST_F(GuiLayerTest, SliderFollowsADragAlongAReversedRangeAndTakesThePointer) {
  const PixelRect r{250, 55, 100, 20};
  float value = 0;
  bool wanted = false;
  auto frame = [&](glm::vec2 p, bool down) {
    gui_->begin(pointer(p, down), 1 / 60.0f, {800, 400});
    gui_->slider(r, &value, 0, -100);
    gui_->end(&renderer().hud());
    renderer().hud().clear();
    wanted = gui_->wantsPointer();
  };
  frame({r.x + 5, r.y + 10}, false);
  frame({r.x + 5, r.y + 10}, true);
  // Halfway along the 100-pixel track, the range from 0 to -100 gives about -50. The margin of 8
  // means the mapping need not be exact to the pixel.
  frame({r.x + 50, r.y + 10}, true);
  EXPECT_NEAR(value, -50, 8);
  EXPECT_TRUE(wanted) << "a held slider keeps the pointer from the game";
  frame({r.x + r.width + 30, r.y + 10}, true);  // dragged past the right end
  EXPECT_FLOAT_EQ(value, -100);
  // The first frame carries the release and the second is idle; the pointer is expected to be free
  // only after both.
  frame({400, 300}, false);
  frame({400, 300}, false);
  EXPECT_FALSE(wanted);
}

}  // namespace
}  // namespace halvaro::render::test
