/*
 * Builds a mesh of each listed primitive kind and checks its geometry on the CPU, with no graphics
 * context. The table pairs each description with the bounding box it should give, and one loop
 * applies the same checks of size, centring, normals, winding and submesh coverage to every entry.
 * A further test covers the wheel's two materials and the lookup of primitives by name.
 */
#include <gtest/gtest.h>

#include "engine/render/backend/Primitives.h"

namespace halvaro::render {
namespace {

struct Case {
  const char* name;
  PrimitiveDesc desc;
  glm::vec3 extent;  // expected full size of the bounding box
};

std::vector<Case> cases() {
  PrimitiveDesc rounded{PrimitiveKind::RoundedBox, {2, 1, 3}};
  rounded.cornerRadius = 0.2f;
  PrimitiveDesc tube{PrimitiveKind::Tube, {0.5f, 4, 0.5f}};
  tube.wall = 0.05f;
  return {
      {"box", {PrimitiveKind::Box, {2, 1, 3}}, {2, 1, 3}},
      {"roundedBox", rounded, {2, 1, 3}},
      {"cylinder", {PrimitiveKind::Cylinder, {1, 2, 1}}, {1, 2, 1}},
      {"elliptic cylinder", {PrimitiveKind::Cylinder, {1, 2, 0.5f}}, {1, 2, 0.5f}},
      {"tube", tube, {0.5f, 4, 0.5f}},
      {"sphere", {PrimitiveKind::Sphere, {1.5f, 0, 0}}, {1.5f, 1.5f, 1.5f}},
      {"capsule", {PrimitiveKind::Capsule, {0.6f, 2, 0.6f}}, {0.6f, 2, 0.6f}},
      {"cone", {PrimitiveKind::Cone, {1, 1.5f, 1}}, {1, 1.5f, 1}},
      {"plane", {PrimitiveKind::Plane, {10, 0, 4}}, {10, 0, 4}},
      {"wheel", {PrimitiveKind::Wheel, {0.45f, 1.1f, 1.1f}}, {0.45f, 1.1f, 1.1f}},
  };
}

// Triangles must face the way their vertex normals point, or back-face culling
// removes the outside of the shape.
TEST(PrimitivesTest, EveryPrimitiveHasItsSizeAndOutwardFacingTriangles) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const MeshData m = makePrimitive(c.desc);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const Vertex& v : m.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1, 1e-3f);
    }
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(hi[a] - lo[a], c.extent[a], 1e-3f) << "axis " << a;
    // hi + lo is twice the box's centre, so the centre may be off by at most half of this
    // tolerance.
    EXPECT_LT(glm::length(hi + lo), 1e-3f) << "centred on the origin";
    int inward = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const Vertex &p = m.vertices[m.indices[i]], &q = m.vertices[m.indices[i + 1]], &r = m.vertices[m.indices[i + 2]];
      const glm::vec3 face = glm::cross(q.position - p.position, r.position - p.position);
      // A triangle with no area has a zero cross product, which would count as inward below
      // although it faces nowhere.
      if (glm::length(face) < 1e-7f) continue;  // degenerate at a pole or an apex
      // The sum of the three corner normals stands for the outward side, which also works on
      // curved surfaces where the corners' normals differ.
      if (glm::dot(face, p.normal + q.normal + r.normal) <= 0) ++inward;
    }
    EXPECT_EQ(inward, 0) << "triangles wound against their normals";
    uint32_t covered = 0;
    for (const Submesh& s : m.submeshes) covered += s.indexCount;
    EXPECT_EQ(covered, m.indices.size()) << "submeshes cover every triangle";
  }
}

TEST(PrimitivesTest, WheelHasALightRimAndABlackTyreAndKnowsItsNames) {
  const MeshData w = makePrimitive({PrimitiveKind::Wheel, {0.4f, 1, 1}});
  // The order of the submeshes matters to this test: the rim comes first and the tyre second.
  ASSERT_EQ(w.submeshes.size(), 2u);
  EXPECT_GT(w.submeshes[0].material.baseColor.x, 0.5f);
  EXPECT_LT(w.submeshes[1].material.baseColor.x, 0.15f);
  for (const std::string& n : primitiveNames()) {
    PrimitiveKind k;
    EXPECT_TRUE(primitiveFromName(n, &k)) << n;
  }
  PrimitiveKind k;
  EXPECT_FALSE(primitiveFromName("Box", &k)) << "names are matched exactly";
}

}  // namespace
}  // namespace halvaro::render
