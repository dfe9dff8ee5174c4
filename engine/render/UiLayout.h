// Where the UI model's elements are on the screen this frame, in drawing order:
// canvases by sortOrder, each in scene order, parents before children. Both the
// HUD drawing and the touch routing read it, so what is seen is what is touched.
#pragma once

#include <vector>

#include "engine/render/backend/FrameTypes.h"
#include "engine/base/Math.h"

namespace halvaro {

class Button;
class Image;
class Object;
class Scene;
class Text;
class TouchControl;

struct UiItem {
  Object* object = nullptr;
  render::PixelRect rect;  // unrotated, pixels from the top-left
  float rotation = 0;      // degrees, counter-clockwise on screen, about the centre
  float scale = 1;         // pixels per layout unit
  Image* image = nullptr;  // each only when enabled
  Text* text = nullptr;
  Button* button = nullptr;
  TouchControl* control = nullptr;  // only when shown (and its names not hidden)
  // What a press that lands here goes to: its own button, or the button it is part of
  // (a label or icon marked as a press target). Null for decoration.
  Button* pressButton = nullptr;
  // Catches presses: a button, an on-screen control, or an image or text marked as a
  // press target. Everything else lets a press through to what lies beneath.
  bool catchesPress = false;

  // Is a point (pixels from the top-left) inside the rotated rectangle?
  bool contains(glm::vec2 p) const;
  // The point in the rectangle's own frame: x right, y up, from its centre, pixels.
  glm::vec2 local(glm::vec2 p) const;
};

std::vector<UiItem> layoutUi(Scene& scene, Vec2 screenSize);

// Core coordinates (pixels from the bottom-left) to the HUD's (from the top-left).
inline glm::vec2 toTopLeft(Vec2 p, Vec2 screen) { return {p.x, screen.y - p.y}; }

}  // namespace halvaro
