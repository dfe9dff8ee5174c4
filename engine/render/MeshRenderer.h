// Draws its object as a procedural primitive of a given size, or as a glTF model,
// with a shared Material or a look of its own. Drawn while enabled and active; the
// object's position, rotation and scale place it.
#pragma once

#include <vector>

#include "engine/render/AssetNames.h"
#include "engine/render/Material.h"
#include "engine/render/PoseTrack.h"
#include "engine/render/backend/Primitives.h"
#include "engine/scene/Component.h"

namespace halvaro {

template <class T>
class ClassInfo;

// Its own look (the SurfaceLook values) is drawn while `material` is not set.
class MeshRenderer : public Component, public SurfaceLook {
 public:
  render::PrimitiveKind primitive = render::PrimitiveKind::Box;
  Vec3 size{1, 1, 1};        // metres (see Primitives.h for each shape's axes)
  float cornerRadius = 0.1f; // roundedBox, metres
  float wall = 0.1f;         // tube wall, metres
  float rimRatio = 0.62f;    // wheel rim over tyre diameter
  int segments = 24;         // around round shapes
  ModelName model;           // a glTF file in place of the primitive
  Ref<Material> material;    // shared look of the first submesh (else its own look)
  std::vector<Ref<Material>> materials;  // looks of the further submeshes (wheel: the tyre)
  bool castShadows = true;

  render::PrimitiveDesc primitiveDesc() const;
  static void describe(ClassInfo<MeshRenderer>& c);

  PoseTrack track;  // kept by the render system
};

// The primitive names of scene files, for the enumeration field.
std::vector<std::pair<std::string, render::PrimitiveKind>> primitiveFieldNames();

}  // namespace halvaro
