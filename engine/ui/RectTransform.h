// Where a UI element sits: anchored to a point of its parent's rectangle (or of the
// screen), in the canvas's layout units. Rotation comes from the object's local
// rotation about z (Euler (0, 0, a)).
#pragma once

#include "engine/scene/Component.h"

namespace halvaro {

template <class T>
class ClassInfo;

struct ScreenRect {
  Vec2 min{0, 0}, max{0, 0};  // pixels from the bottom-left corner
  bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  Vec2 center() const { return (min + max) * 0.5f; }
  Vec2 size() const { return max - min; }
  bool operator==(const ScreenRect&) const = default;
};

class RectTransform : public Component {
 public:
  Vec2 anchor{0.5f, 0.5f};    // point of the parent rectangle, 0..1 from bottom-left
  Vec2 pivot{0.5f, 0.5f};     // point of this rectangle placed at the anchor
  Vec2 anchoredPosition{0, 0};// offset from the anchor, layout units
  Vec2 size{100, 100};        // layout units
  static void describe(ClassInfo<RectTransform>& c);

  // The unrotated rectangle on a screen of the given pixel size.
  ScreenRect screenRect(Vec2 screenSize) const;
  // The same, given the enclosing rectangle and the pixels per layout unit.
  ScreenRect placeIn(const ScreenRect& parentRect, float scale) const;
  // Layout units to pixels on that screen (from the nearest Canvas's reference size).
  float screenScale(Vec2 screenSize) const;
  // Degrees about the screen normal, counter-clockwise, including the parents'.
  float screenRotation() const;
};

}  // namespace halvaro
