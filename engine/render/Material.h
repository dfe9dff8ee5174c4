// A surface look shared by the renderers that name it: colour, roughness,
// metalness, texture and emission. Put it on any object (a "Materials" object keeps
// them tidy) and refer to it by that object's path. Emission is drawn only while the
// keyword "_EMISSION" is enabled, which game code switches at run time.
#pragma once

#include <set>
#include <string>

#include "engine/render/AssetNames.h"
#include "engine/render/backend/FrameTypes.h"
#include "engine/scene/Component.h"

namespace halvaro {

template <class T>
class ClassInfo;
class AssetLibrary;

class Material : public Component {
 public:
  Color32 color{255, 255, 255, 255};  // base colour; alpha below 255 draws see-through
  float roughness = 0.5f;             // 0 mirror .. 1 matte
  float metalness = 0;                // 0 .. 1
  TextureName texture;                // multiplies the colour
  Vec2 uvScale{1, 1};                 // texture repeats per metre
  Color32 emissionColor{0, 0, 0, 255};
  float emissionIntensity = 1;        // scale of the emission colour (above 1 glows brighter)
  bool emission = false;              // "_EMISSION" enabled at start
  bool doubleSided = false;
  bool unlit = false;                 // drawn in its colour whatever the light

  // Keywords as game code switches them; only "_EMISSION" changes the look.
  void EnableKeyword(const std::string& keyword);
  void DisableKeyword(const std::string& keyword);
  bool IsKeywordEnabled(const std::string& keyword) const;

  // The look for the renderer (textures from `assets`).
  render::Material look(AssetLibrary& assets) const;
  static void describe(ClassInfo<Material>& c);

 private:
  std::set<std::string> keywords_;  // enabled, other than "_EMISSION"
};

// A Color32 as the renderer's sRGB 0..1 colour.
glm::vec4 toColor(Color32 c);

}  // namespace halvaro
