/*
 * Registers the fields a scene file can set on a lamp, pairing each word for its kind with the
 * enum value it stands for.
 */
#include "engine/render/Light.h"

#include "engine/scene/ClassInfo.h"

namespace halvaro {

void Light::describe(ClassInfo<Light>& c) {
  c.field("kind", &Light::kind,
          {{"spot", LightKind::Spot}, {"point", LightKind::Point}, {"directional", LightKind::Directional}});
  c.field("color", &Light::color);
  c.field("intensity", &Light::intensity);
  c.field("range", &Light::range);
  c.field("spotAngle", &Light::spotAngle);
  c.field("shadows", &Light::shadows);
}

}  // namespace halvaro
