/*
 * Turns ShapeDefs into Bullet shapes and spreads a body's mass over them. buildShape records each
 * shape's volume, centroid and offset, and keeps the storage Bullet points into. massProperties
 * reads those records, index for index with the defs, to find the centre of mass and a diagonal
 * inertia. Meshes and height fields keep volume 0 and so take no share of the mass.
 */
#include "engine/physics/backend/BulletShapes.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/backend/BulletConvert.h"
#include "engine/base/Check.h"

namespace halvaro::physics {

namespace {

constexpr float kPi = 3.14159265358979f;
// Hull margins grow the hull outwards; keep them small so hulls stay near their points.
constexpr float kHullMargin = 0.01f;

}  // namespace

BuiltShape buildShape(const ShapeDef& def) {
  HALVARO_CHECK(validate(def).empty(), "buildShape: invalid ShapeDef: " + validate(def));
  BuiltShape out;
  switch (def.type) {
    case ShapeType::Box: {
      out.shape = std::make_unique<btBoxShape>(toBt(def.halfExtents));
      out.volume = 8.0f * def.halfExtents.x * def.halfExtents.y * def.halfExtents.z;
      break;
    }
    case ShapeType::Sphere:
      out.shape = std::make_unique<btSphereShape>(def.radius);
      out.volume = 4.0f / 3.0f * kPi * def.radius * def.radius * def.radius;
      break;
    case ShapeType::Capsule: {
      // Our height is tip to tip; Bullet's is the straight part between the caps.
      const float straight = std::max(0.0f, def.height - 2.0f * def.radius);
      // Height 2 with radius 0.5 leaves a straight part of 1.
      out.shape = std::make_unique<btCapsuleShape>(def.radius, straight);
      out.volume = kPi * def.radius * def.radius * straight + 4.0f / 3.0f * kPi * std::pow(def.radius, 3.0f);
      break;
    }
    case ShapeType::Cylinder:
      // Bullet takes half extents, so the height is halved while the radius already is one.
      out.shape = std::make_unique<btCylinderShape>(btVector3(def.radius, def.height * 0.5f, def.radius));
      out.volume = kPi * def.radius * def.radius * def.height;
      break;
    case ShapeType::ConvexHull: {
      auto hull = std::make_unique<btConvexHullShape>();
      btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
      for (const Vec3& p : def.points) {
        // false puts off the bounds update, which recalcLocalAabb then does once for all the
        // points.
        hull->addPoint(toBt(p), false);
        lo.setMin(toBt(p));
        hi.setMax(toBt(p));
      }
      hull->recalcLocalAabb();
      hull->optimizeConvexHull();
      hull->setMargin(kHullMargin);
      const btVector3 size = hi - lo;
      out.volume = size.x() * size.y() * size.z();  // the box around it: a fair share of mass
      out.centroid = (lo + hi) * 0.5f;
      out.shape = std::move(hull);
      break;
    }
    case ShapeType::TriangleMesh: {
      out.mesh = std::make_unique<btTriangleMesh>();
      for (size_t i = 0; i + 2 < def.indices.size(); i += 3)
        out.mesh->addTriangle(toBt(def.points[def.indices[i]]), toBt(def.points[def.indices[i + 1]]),
                              toBt(def.points[def.indices[i + 2]]));
      // The shape keeps a raw pointer to the mesh. The mesh is on the heap, so moving the
      // BuiltShape does not disturb it, but it must live as long as the shape.
      out.shape = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true);
      break;
    }
    case ShapeType::HeightField: {
      // Copied before the field is made, because Bullet reads this buffer in place. Moving the
      // vector keeps the buffer; resizing it later could leave the shape with a dangling pointer.
      out.heights = def.heights;
      const auto [lo, hi] = std::minmax_element(out.heights.begin(), out.heights.end());
      auto field = std::make_unique<btHeightfieldTerrainShape>(def.columns, def.rows, out.heights.data(), *lo, *hi,
                                                               1, false);
      // Bullet spaces samples one unit apart, so x and z are scaled by cellSize while heights stay
      // as given. With 3 columns, cellSize 2 and heights from 1 to 5, the offset below is 2 in x
      // and 3 in y.
      field->setLocalScaling(btVector3(def.cellSize, 1, def.cellSize));
      // Bullet centres the grid on its own origin; ours starts at the first sample.
      out.offset = translation(btVector3((def.columns - 1) * def.cellSize * 0.5f, (*lo + *hi) * 0.5f,
                                         (def.rows - 1) * def.cellSize * 0.5f));
      out.shape = std::move(field);
      break;
    }
  }
  return out;
}

MassProperties massProperties(const std::vector<ShapeDef>& defs, const std::vector<BuiltShape>& built,
                              float mass, const std::optional<btVector3>& centerOfMass) {
  HALVARO_CHECK(defs.size() == built.size(), "buildShapes: one built shape per ShapeDef");
  MassProperties out;
  float totalVolume = 0;
  btVector3 weighted(0, 0, 0);
  for (size_t i = 0; i < defs.size(); ++i) {
    // The inertia loop must skip the same shapes, or the mass shares would not add up to the
    // whole.
    if (defs[i].isTrigger || built[i].volume <= 0) continue;
    const btVector3 c = toBt(defs[i].localPose) * built[i].centroid;
    weighted += c * built[i].volume;
    totalVolume += built[i].volume;
  }
  // Volumes 1 at x = 0 and 3 at x = 4 put the centre at x = 3.
  out.centerOfMass = centerOfMass ? *centerOfMass : (totalVolume > 0 ? weighted / totalVolume : btVector3(0, 0, 0));
  if (totalVolume <= 0) {
    out.inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // a 1 m cube of that mass
    return out;
  }
  // Each shape's inertia about its centroid, turned into body axes and moved to the
  // centre of mass; the off-diagonal terms are dropped.
  btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (size_t i = 0; i < defs.size(); ++i) {
    if (defs[i].isTrigger || built[i].volume <= 0) continue;
    const float m = mass * built[i].volume / totalVolume;
    btVector3 local;
    built[i].shape->calculateLocalInertia(m, local);
    // Bullet gives the inertia in its own shape's axes, so the offset's rotation counts as well as
    // the def's.
    const btMatrix3x3 r = (toBt(defs[i].localPose) * built[i].offset).getBasis();
    const btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
    btMatrix3x3 rotated = r * diag * r.transpose();
    const btVector3 d = toBt(defs[i].localPose) * built[i].centroid - out.centerOfMass;
    // The parallel axis theorem, multiplied by the mass share below: a share of 3 kg at d = (2, 0,
    // 0) adds nothing about x and 12 about y and z. An overridden centre of mass therefore raises
    // the inertia as it moves away from the shapes.
    const btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),
                            -d.y() * d.x(), d.dot(d) - d.y() * d.y(), -d.y() * d.z(),
                            -d.z() * d.x(), -d.z() * d.y(), d.dot(d) - d.z() * d.z());
    for (int row = 0; row < 3; ++row) tensor[row] += rotated[row] + shift[row] * m;
  }
  // Bullet takes a zero inertia as no turning about that axis, so each axis keeps at least a small
  // value in proportion to the mass.
  const float floor = 1e-4f * mass;
  out.inertia = btVector3(std::max(tensor[0][0], floor), std::max(tensor[1][1], floor), std::max(tensor[2][2], floor));
  return out;
}

}  // namespace halvaro::physics
