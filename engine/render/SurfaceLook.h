// The values of a surface look as a scene file authors them: colour, roughness,
// metalness, texture, emission and how it is lit. A Material shares one among the
// renderers that name it; a MeshRenderer without a Material carries its own.
#pragma once

#include "engine/base/Math.h"
#include "engine/render/AssetNames.h"
#include "engine/render/backend/FrameTypes.h"

namespace halvaro {

template <class T>
class ClassInfo;
class AssetLibrary;

struct SurfaceLook {
  Color32 color{255, 255, 255, 255};  // base colour; alpha below 255 draws see-through
  float roughness = 0.5f;             // 0 mirror .. 1 matte
  float metalness = 0;                // 0 .. 1
  TextureName texture;                // multiplies the colour
  Vec2 uvScale{1, 1};                 // texture repeats per metre
  Color32 emissionColor{0, 0, 0, 255};
  float emissionIntensity = 1;        // scale of the emission colour (above 1 glows brighter)
  bool emission = false;              // "_EMISSION" enabled
  bool doubleSided = false;
  bool unlit = false;                 // drawn in its colour whatever the light

  // The look for the renderer (textures from `assets`).
  render::Material look(AssetLibrary& assets) const;
};

// The look's scene-file fields, for the describe() of a component that is a SurfaceLook.
template <class T>
void describeSurfaceLook(ClassInfo<T>& c) {
  auto field = [&c]<class V>(const char* name, V SurfaceLook::*member) {
    c.field(name, static_cast<V T::*>(member));
  };
  field("color", &SurfaceLook::color);
  field("roughness", &SurfaceLook::roughness);
  field("metalness", &SurfaceLook::metalness);
  field("texture", &SurfaceLook::texture);
  field("uvScale", &SurfaceLook::uvScale);
  field("emissionColor", &SurfaceLook::emissionColor);
  field("emissionIntensity", &SurfaceLook::emissionIntensity);
  field("emission", &SurfaceLook::emission);
  field("doubleSided", &SurfaceLook::doubleSided);
  field("unlit", &SurfaceLook::unlit);
}

// A Color32 as the renderer's sRGB 0..1 colour.
glm::vec4 toColor(Color32 c);

}  // namespace halvaro
