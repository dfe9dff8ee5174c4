// Field types for asset names in scene files, checked when the scene loads so that
// a missing texture or a broken model stops the scene with the file, object,
// component and field named.
#pragma once

#include <string>

#include "engine/scene/FieldTraits.h"

namespace halvaro {

// A built-in texture ("gravel", "hazard", "circle", ...) or an image file (PNG, JPEG)
// under the data folder; "" for none.
struct TextureName {
  std::string name;
  bool operator==(const TextureName&) const = default;
};

// A glTF model file (.gltf or .glb) under the data folder; "" for none.
struct ModelName {
  std::string name;
  bool operator==(const ModelName&) const = default;
};

template <>
struct FieldTraits<TextureName> {
  static constexpr bool requiredByDefault = false;
  static std::string typeName() { return "texture name or image file"; }
  static std::string read(const Json& j, TextureName& v, LoadContext& ctx);
  static Json write(const TextureName& v) { return v.name; }
};

template <>
struct FieldTraits<ModelName> {
  static constexpr bool requiredByDefault = false;
  static std::string typeName() { return "glTF model file"; }
  static std::string read(const Json& j, ModelName& v, LoadContext& ctx);
  static Json write(const ModelName& v) { return v.name; }
};

}  // namespace halvaro
