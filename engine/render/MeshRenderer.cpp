/*
 * Registers a mesh renderer's scene-file fields and packs its shape values into the description a
 * primitive is built from. The names for the primitive field are taken from the primitives module,
 * so the two lists cannot drift apart.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/scene/ClassInfo.h"

namespace halvaro {

std::vector<std::pair<std::string, render::PrimitiveKind>> primitiveFieldNames() {
  std::vector<std::pair<std::string, render::PrimitiveKind>> out;
  for (const std::string& n : render::primitiveNames()) {
    render::PrimitiveKind k;
    // k has no value until this call fills it, so primitiveFromName must know each name that
    // primitiveNames lists.
    render::primitiveFromName(n, &k);
    out.emplace_back(n, k);
  }
  return out;
}

render::PrimitiveDesc MeshRenderer::primitiveDesc() const {
  render::PrimitiveDesc d;
  d.kind = primitive;
  // Negative sizes are cut to zero per axis: (2, -1, 3) becomes (2, 0, 3). The other values pass
  // through unchanged.
  d.size = glm::max(size, Vec3(0));
  d.cornerRadius = cornerRadius;
  d.wall = wall;
  d.rimRatio = rimRatio;
  d.segments = segments;
  return d;
}

void MeshRenderer::describe(ClassInfo<MeshRenderer>& c) {
  c.field("primitive", &MeshRenderer::primitive, primitiveFieldNames());
  c.field("size", &MeshRenderer::size);
  c.field("cornerRadius", &MeshRenderer::cornerRadius);
  c.field("wall", &MeshRenderer::wall);
  c.field("rimRatio", &MeshRenderer::rimRatio);
  c.field("segments", &MeshRenderer::segments);
  c.field("model", &MeshRenderer::model);
  c.field("material", &MeshRenderer::material).optional();
  c.field("materials", &MeshRenderer::materials);
  describeSurfaceLook(c);
  c.field("castShadows", &MeshRenderer::castShadows);
}

}  // namespace halvaro
