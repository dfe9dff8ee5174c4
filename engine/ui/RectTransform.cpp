/*
 * Works out where a UI element lands in pixels by walking up its ancestors. screenRect recurses to
 * the outermost RectTransform, starting from the whole screen, and each level applies placeIn with
 * its own screenScale. Rotation is summed separately and never changes the rectangle.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/ClassInfo.h"
#include "engine/ui/Canvas.h"

namespace halvaro {

void RectTransform::describe(ClassInfo<RectTransform>& c) {
  c.field("anchor", &RectTransform::anchor);
  c.field("pivot", &RectTransform::pivot);
  c.field("anchoredPosition", &RectTransform::anchoredPosition);
  c.field("size", &RectTransform::size);
}

float RectTransform::screenScale(Vec2 screenSize) const {
  Canvas* canvas = object().getComponentInParent<Canvas>();
  // With no Canvas above, the screen counts as 400 units high: 800 pixels give 2 pixels a unit.
  return canvas ? canvasScale(*canvas, screenSize) : screenSize.y / 400.0f;
}

ScreenRect RectTransform::screenRect(Vec2 screenSize) const {
  ScreenRect parentRect{{0, 0}, screenSize};
  if (Object* p = object().parent())
    if (auto* pr = p->getComponentInParent<RectTransform>()) parentRect = pr->screenRect(screenSize);
  return placeIn(parentRect, screenScale(screenSize));
}

ScreenRect RectTransform::placeIn(const ScreenRect& parentRect, float k) const {
  // Only the offset and size take k, since parentRect is already in pixels. Defaults on a 1600x800
  // screen with k = 2: at (800, 400), size 200, so min (700, 300), max (900, 500).
  Vec2 at = parentRect.min + anchor * parentRect.size() + anchoredPosition * k;
  Vec2 sz = size * k;
  ScreenRect r;
  r.min = at - pivot * sz;
  r.max = r.min + sz;
  return r;
}

float RectTransform::screenRotation() const {
  float total = 0;
  for (const Object* o = &object(); o; o = o->parent()) {
    if (!o->getComponent<RectTransform>()) break;
    float z = o->localEulerAngles().z;
    total += z;
  }
  return total;
}

}  // namespace halvaro
