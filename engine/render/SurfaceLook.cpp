/*
 * Turns an authored look into the renderer's material: byte colours become 0..1 floats, the
 * texture name is looked up in the asset library, and the emission colour is multiplied by its
 * intensity.
 */
#include "engine/render/SurfaceLook.h"

#include "engine/render/AssetLibrary.h"

namespace halvaro {

glm::vec4 toColor(Color32 c) { return glm::vec4(c.r, c.g, c.b, c.a) / 255.0f; }

render::Material SurfaceLook::look(AssetLibrary& assets) const {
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

}  // namespace halvaro
