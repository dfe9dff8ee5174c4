/*
 * Checks a body description and returns the first problem as text, or an empty string. The body's
 * own fields come first, then each shape with its index in front of the message, then the rules
 * that span all the shapes.
 */
#include "engine/physics/backend/BodyDef.h"

#include <cmath>

namespace halvaro::physics {

std::string validate(const BodyDef& b) {
  if (!isFinite(b.pose.position)) return "pose.position must be finite";
  // Negated so that NaN fails too; mass <= 0 would let it through.
  if (b.type != BodyType::Static && !(b.mass > 0)) return "mass must be > 0";
  if (!(b.drag >= 0)) return "drag must be >= 0";
  if (!(b.angularDrag >= 0)) return "angularDrag must be >= 0";
  if (!(b.friction >= 0)) return "friction must be >= 0";
  if (!(b.restitution >= 0 && b.restitution <= 1)) return "restitution must be 0..1";
  if (b.centerOfMass && !isFinite(*b.centerOfMass)) return "centerOfMass must be finite";
  int concave = 0, solid = 0;
  for (size_t i = 0; i < b.shapes.size(); ++i) {
    const ShapeDef& s = b.shapes[i];
    if (std::string e = validate(s); !e.empty()) return "shapes[" + std::to_string(i) + "]." + e;
    concave += s.isConcave() ? 1 : 0;
    solid += s.isTrigger ? 0 : 1;
  }
  if (concave > 0 && b.type != BodyType::Static)
    return "shapes: a triangle mesh or height field needs a static body";
  // Triggers do not count as solid, so a solid mesh may share its body with them, but a mesh and a
  // solid box make 2 and fail.
  if (concave > 0 && solid > 1)
    return "shapes: a triangle mesh or height field must be its body's only solid shape";
  return "";
}

}  // namespace halvaro::physics
