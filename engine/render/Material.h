// A surface look shared by the renderers that name it: colour, roughness,
// metalness, texture and emission. Put it on any object (a "Materials" object keeps
// them tidy) and refer to it by that object's path. Emission is drawn only while the
// keyword "_EMISSION" is enabled, which game code switches at run time.
#pragma once

#include <set>
#include <string>

#include "engine/render/SurfaceLook.h"
#include "engine/scene/Component.h"

namespace halvaro {

template <class T>
class ClassInfo;

class Material : public Component, public SurfaceLook {
 public:
  // Keywords as game code switches them; only "_EMISSION" changes the look.
  void EnableKeyword(const std::string& keyword);
  void DisableKeyword(const std::string& keyword);
  bool IsKeywordEnabled(const std::string& keyword) const;

  static void describe(ClassInfo<Material>& c);

 private:
  std::set<std::string> keywords_;  // enabled, other than "_EMISSION"
};

}  // namespace halvaro
