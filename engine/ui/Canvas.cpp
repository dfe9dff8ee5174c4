#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/scene/ClassInfo.h"

namespace halvaro {

void Canvas::describe(ClassInfo<Canvas>& c) {
  c.field("referenceSize", &Canvas::referenceSize);
  c.field("sortOrder", &Canvas::sortOrder);
}

float canvasScale(const Canvas& canvas, Vec2 screenSize) {
  // The whole reference rectangle fits: by height on phones (2:1 and wider), by width on
  // squarer screens (16:9 monitors, tablets), where scaling by height would overlap the
  // top row's buttons.
  const float byHeight = screenSize.y / (canvas.referenceSize.y > 0 ? canvas.referenceSize.y : 400.0f);
  const float byWidth = screenSize.x / (canvas.referenceSize.x > 0 ? canvas.referenceSize.x : 800.0f);
  return std::min(byHeight, byWidth);
}

bool onEnabledCanvas(const Object& object) {
  if (!object.activeInHierarchy()) return false;
  for (const Object* o = &object; o; o = o->parent())
    for (auto& c : o->components())
      if (!c->destroyPending() && c->is<Canvas>() && !c->enabled()) return false;
  return true;
}

}  // namespace halvaro
