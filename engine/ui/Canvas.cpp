#include "engine/ui/Canvas.h"

#include "engine/scene/ClassInfo.h"

namespace halvaro {

void Canvas::describe(ClassInfo<Canvas>& c) {
  c.field("referenceSize", &Canvas::referenceSize);
  c.field("sortOrder", &Canvas::sortOrder);
}

float canvasScale(const Canvas& canvas, Vec2 screenSize) {
  return screenSize.y / (canvas.referenceSize.y > 0 ? canvas.referenceSize.y : 400.0f);
}

bool onEnabledCanvas(const Object& object) {
  if (!object.activeInHierarchy()) return false;
  for (const Object* o = &object; o; o = o->parent())
    for (Canvas* canvas : o->getComponents<Canvas>())
      if (!canvas->enabled()) return false;
  return true;
}

}  // namespace halvaro
