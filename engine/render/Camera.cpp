/*
 * Registers the camera's lens values as scene-file fields; the pose track is not among them.
 */
#include "engine/render/Camera.h"

#include "engine/scene/ClassInfo.h"

namespace halvaro {

void Camera::describe(ClassInfo<Camera>& c) {
  c.field("fieldOfView", &Camera::fieldOfView);
  c.field("nearClipPlane", &Camera::nearClipPlane);
  c.field("farClipPlane", &Camera::farClipPlane);
}

}  // namespace halvaro
