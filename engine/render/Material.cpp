#include "engine/render/Material.h"

#include "engine/render/AssetLibrary.h"
#include "engine/scene/ClassInfo.h"

namespace halvaro {

namespace {
constexpr const char* kEmission = "_EMISSION";
}

glm::vec4 toColor(Color32 c) { return glm::vec4(c.r, c.g, c.b, c.a) / 255.0f; }

void Material::EnableKeyword(const std::string& keyword) {
  if (keyword == kEmission) emission = true;
  else keywords_.insert(keyword);
}

void Material::DisableKeyword(const std::string& keyword) {
  if (keyword == kEmission) emission = false;
  else keywords_.erase(keyword);
}

bool Material::IsKeywordEnabled(const std::string& keyword) const {
  return keyword == kEmission ? emission : keywords_.count(keyword) > 0;
}

render::Material Material::look(AssetLibrary& assets) const {
  render::Material m;
  m.baseColor = toColor(color);
  m.roughness = roughness;
  m.metalness = metalness;
  m.texture = assets.texture(texture.name);
  m.uvScale = uvScale;
  m.emissionColor = glm::vec3(toColor(emissionColor)) * emissionIntensity;
  m.emissionEnabled = emission;
  m.doubleSided = doubleSided;
  m.unlit = unlit;
  return m;
}

void Material::describe(ClassInfo<Material>& c) {
  c.field("color", &Material::color);
  c.field("roughness", &Material::roughness);
  c.field("metalness", &Material::metalness);
  c.field("texture", &Material::texture);
  c.field("uvScale", &Material::uvScale);
  c.field("emissionColor", &Material::emissionColor);
  c.field("emissionIntensity", &Material::emissionIntensity);
  c.field("emission", &Material::emission);
  c.field("doubleSided", &Material::doubleSided);
  c.field("unlit", &Material::unlit);
  c.operation("EnableKeyword", &Material::EnableKeyword);
  c.operation("DisableKeyword", &Material::DisableKeyword);
}

}  // namespace halvaro
