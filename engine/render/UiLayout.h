// Where the UI model's elements are on the screen this frame, in drawing order:
// canvases by sortOrder, each in scene order, parents before children. Both the
// HUD drawing and the touch routing read it, so what is seen is what is touched.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/backend/FrameTypes.h"
#include "engine/base/Math.h"
#include "engine/ui/RectTransform.h"

namespace halvaro {

class Button;
class Canvas;
class Component;
class Image;
class Object;
class Scene;
class Text;
class TouchControl;
class VirtualControls;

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

// What laying out one canvas read besides the scene's structure: kept beside the
// canvas's elements, so a keeper of layouts (UiLayoutCache) can tell that they still
// hold, and lay out again only the part below an element that moved.
struct UiCanvasReads {
  struct Rect {
    const RectTransform* rect;
    Vec2 anchor, pivot, anchoredPosition, size;  // layout units
    Quat turn;                                    // its object's local rotation
    // What its object inherited, and where what was laid out below it (itself
    // included) lies in the canvas's items and in these reads: [begin, end).
    UiPlacement above;
    Button* enclosing;
    uint32_t itemsBegin, itemsEnd, rectsEnd, marksBegin, marksEnd, switchesBegin, switchesEnd;
    // Whether the element reads as it did (its rectangle and turn).
    bool same() const;
  };
  // An object's active flag, a component's enabled flag, or whether a control was shown.
  struct Switch {
    enum class Kind : uint8_t { Active, Enabled, Shown };
    Kind kind;
    const Object* object;        // for Active
    const Component* component;  // for Enabled; the TouchControl for Shown
    bool value;
    bool same(const VirtualControls& controls) const;
  };
  UiPlacement placement;
  std::vector<Rect> rects;
  std::vector<std::pair<const bool*, bool>> marks;  // press-target flags and their values
  std::vector<Switch> switches;
  // Whether the canvas, on a screen of that size, reads the same now, its elements'
  // rectangles and turns aside; `switched`: also look at the switches (else they are
  // known not to have changed).
  bool holds(const Canvas& canvas, Vec2 screen, bool switched, const VirtualControls& controls) const;
};

// The canvases drawn now (enabled, on enabled canvases), in drawing order.
std::vector<Canvas*> shownCanvases(Scene& scene);
// One canvas's elements in drawing order, appended to `out`; what it read goes to `reads`.
void layoutCanvas(Scene& scene, const Canvas& canvas, Vec2 screen, std::vector<UiItem>* out, UiCanvasReads* reads);
// Lays out again, in place, the parts of a canvas below elements whose rectangle or turn
// changed, when nothing else it read did; `parts`: how many were laid out again. False
// when a part would not lay out as the same number of elements (or is the canvas
// itself): then what is kept of the canvas is unusable and the whole must be laid out.
bool relayoutMoved(Scene& scene, const Canvas& canvas, Vec2 screen, std::vector<UiItem>* items, UiCanvasReads* reads,
                   int* parts);

// Core coordinates (pixels from the bottom-left) to the HUD's (from the top-left).
inline glm::vec2 toTopLeft(Vec2 p, Vec2 screen) { return {p.x, screen.y - p.y}; }

}  // namespace halvaro
