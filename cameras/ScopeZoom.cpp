/*
 * Narrows the view while scoping and otherwise widens it towards the pinch level. It writes only
 * the camera's field of view, never currentZoomLevel, so the way back is kept.
 */
#include "cameras/ScopeZoom.h"

#include <cassert>

#include "engine/scene/ClassInfo.h"

namespace halvaro {

void ScopeZoom::onStart() { pinchZoom = Ref<PinchZoom>(object().getComponent<PinchZoom>()); }

void ScopeZoom::onUpdate(float) {
  in_.read(input());
  Camera* cam = object().getComponent<Camera>();
  assert(cam && pinchZoom && "a scope zoom sits on a camera beside its pinch zoom");
  const float fov = cam->fieldOfView;
  const bool scoping = (in_.primaryHeld && in_.secondaryHeld) || in_.touchCount() >= 3;
  if (scoping && fov > MaxIn) {
    isZooming = true;
    cam->fieldOfView = fov - scopeZoomSpeed;
  }
  // Returning while isZooming holds the view once MaxIn is reached; without it the last line would
  // widen from the old fov and undo the narrowing.
  if (in_.primaryReleased || in_.secondaryReleased) isZooming = false;
  else if (isZooming) return;
  if (fov < pinchZoom->currentZoomLevel) cam->fieldOfView = fov + scopeZoomSpeed;
}

void ScopeZoom::describe(ClassInfo<ScopeZoom>& c) {
  c.field("MaxIn", &ScopeZoom::MaxIn);
  c.field("scopeZoomSpeed", &ScopeZoom::scopeZoomSpeed);
  c.field("isZooming", &ScopeZoom::isZooming);
  c.field("pinchZoom", &ScopeZoom::pinchZoom).optional();
}

}  // namespace halvaro
