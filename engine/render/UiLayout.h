// Where the UI model's elements are on the screen this frame, in drawing order:
// canvases by sortOrder, each in scene order, parents before children. Both the
// HUD drawing and the touch routing read it, so what is seen is what is touched.
#pragma once

#include <vector>

#include "engine/render/backend/FrameTypes.h"
#include "engine/base/Math.h"
#include "engine/ui/RectTransform.h"

namespace halvaro {

class Button;
class Canvas;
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

// What a canvas's elements inherit from above its own object.
struct UiPlacement {
  ScreenRect parentRect;     // the nearest enclosing rectangle, pixels
  float parentRotation = 0;  // degrees, when parentHasRect
  bool parentHasRect = false;
  float scale = 1;           // pixels per layout unit, from the canvas
  bool operator==(const UiPlacement&) const = default;
};

// What laying out one canvas read besides the scene's structure, its switches (objects'
// activity, components' enabled flags) and the controls' visibility: kept beside the
// canvas's elements, so a keeper of layouts (UiLayoutCache) can tell that they still hold.
struct UiCanvasReads {
  struct Rect {
    const RectTransform* rect;
    Vec2 anchor, pivot, anchoredPosition, size;  // layout units
    Quat turn;                                    // its object's local rotation
  };
  UiPlacement placement;
  std::vector<Rect> rects;
  std::vector<std::pair<const bool*, bool>> marks;  // press-target flags and their values
  // Whether the canvas, on a screen of that size, reads the same now.
  bool same(const Canvas& canvas, Vec2 screen) const;
};

// The canvases drawn now (enabled, on enabled canvases), in drawing order.
std::vector<Canvas*> shownCanvases(Scene& scene);
// One canvas's elements in drawing order, appended to `out`; what it read goes to `reads`.
void layoutCanvas(Scene& scene, const Canvas& canvas, Vec2 screen, std::vector<UiItem>* out, UiCanvasReads* reads);

// Core coordinates (pixels from the bottom-left) to the HUD's (from the top-left).
inline glm::vec2 toTopLeft(Vec2 p, Vec2 screen) { return {p.x, screen.y - p.y}; }

}  // namespace halvaro
