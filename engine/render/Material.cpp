/*
 * Switches a material's keywords. "_EMISSION" goes straight to the emission flag and other names
 * into a set, where they are only remembered.
 */
#include "engine/render/Material.h"

#include "engine/scene/ClassInfo.h"

namespace halvaro {

namespace {
constexpr const char* kEmission = "_EMISSION";
}

void Material::EnableKeyword(const std::string& keyword) {
  if (keyword == kEmission) emission = true;
  else keywords_.insert(keyword);
}

void Material::DisableKeyword(const std::string& keyword) {
  if (keyword == kEmission) emission = false;
  else keywords_.erase(keyword);
}

bool Material::IsKeywordEnabled(const std::string& keyword) const {
  // The flag itself is the answer, so emission set by other means also shows as an enabled
  // keyword.
  return keyword == kEmission ? emission : keywords_.count(keyword) > 0;
}

void Material::describe(ClassInfo<Material>& c) {
  describeSurfaceLook(c);
  c.operation("EnableKeyword", &Material::EnableKeyword);
  c.operation("DisableKeyword", &Material::DisableKeyword);
}

}  // namespace halvaro
