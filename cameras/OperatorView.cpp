/*
 * Copies the cabin's pose to the camera late in each frame, with a fixed eye offset.
 */
#include "cameras/OperatorView.h"

#include "engine/scene/ClassInfo.h"

namespace halvaro {

void OperatorView::onLateUpdate(float) {
  Object& cabin = *seat;
  // lookDown multiplies from the right, so it tilts about the cabin's own side axis.
  object().setPose(cabin.transformPoint(eye), cabin.rotation() * quatAngleAxis(lookDown, Vec3(1, 0, 0)));
}

void OperatorView::describe(ClassInfo<OperatorView>& c) {
  c.field("seat", &OperatorView::seat);
  c.field("eye", &OperatorView::eye);
  c.field("lookDown", &OperatorView::lookDown);
}

}  // namespace halvaro
