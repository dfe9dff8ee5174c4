/*
 * Picks the followed machine from the selector's enabled panel, then places the camera relative to
 * that machine's position.
 */
#include "cameras/CameraZKT.h"

#include "engine/scene/ClassInfo.h"
#include "scene/MenuSceneSym.h"

namespace halvaro {

void CameraZKT::onLateUpdate(float) {
  // The compact crane wins if both panels are enabled; with neither, targetCam keeps its last
  // value.
  if (menuScript->canvasCompact->enabled()) targetCam = zKTCraneCompact;
  else if (menuScript->canvasTruck->enabled()) targetCam = ZKTTruck;
  if (Object* target = targetCam.get()) object().setPosition(target->position() + Vec3(0, 0, -distance));
}

void CameraZKT::describe(ClassInfo<CameraZKT>& c) {
  c.field("zKTCraneCompact", &CameraZKT::zKTCraneCompact);
  c.field("ZKTTruck", &CameraZKT::ZKTTruck);
  c.field("targetCam", &CameraZKT::targetCam).optional();
  c.field("distance", &CameraZKT::distance);
  c.field("menuScript", &CameraZKT::menuScript);
}

}  // namespace halvaro
