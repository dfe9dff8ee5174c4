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

class MeshRenderer : public Component {
 public:
  render::PrimitiveKind primitive = render::PrimitiveKind::Box;
  Vec3 size{1, 1, 1};        // metres (see Primitives.h for each shape's axes)
  float cornerRadius = 0.1f; // roundedBox, metres
  float wall = 0.1f;         // tube wall, metres
  float rimRatio = 0.62f;    // wheel rim over tyre diameter
  int segments = 24;         // around round shapes
  ModelName model;           // a glTF file in place of the primitive
  Ref<Material> material;    // shared look of the first submesh (else the fields below)
  std::vector<Ref<Material>> materials;  // looks of the further submeshes (wheel: the tyre)
  // The renderer's own look, used while `material` is not set.
  Color32 color{255, 255, 255, 255};
  float roughness = 0.5f;
  float metalness = 0;
  TextureName texture;
  Vec2 uvScale{1, 1};
  Color32 emissionColor{0, 0, 0, 255};
  bool emission = false;     // the own look's "_EMISSION"
  bool castShadows = true;

  render::PrimitiveDesc primitiveDesc() const;
  // The own look, for when no Material is set.
  render::Material ownLook(AssetLibrary& assets) const;
  static void describe(ClassInfo<MeshRenderer>& c);

  PoseTrack track;  // kept by the render system
};

// The primitive names of scene files, for the enumeration field.
std::vector<std::pair<std::string, render::PrimitiveKind>> primitiveFieldNames();

}  // namespace halvaro
