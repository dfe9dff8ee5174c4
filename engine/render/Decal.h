// A marker painted on the surface under its object: goal circles, parking frames,
// arrows. It lies in the plane of the object's x and z axes (the surface normal is the
// object's up), centred on the object; an arrow points along the object's forward.
#pragma once

#include "engine/render/AssetNames.h"
#include "engine/render/PoseTrack.h"
#include "engine/render/backend/FrameTypes.h"
#include "engine/scene/Component.h"

namespace halvaro {

template <class T>
class ClassInfo;

class Decal : public Component {
 public:
  render::DecalShape shape = render::DecalShape::Ring;
  Vec2 size{2, 2};                    // metres along the object's x and z
  Color32 color{40, 220, 70, 220};
  bool emissive = false;              // full colour whatever the light
  TextureName texture;                // for the shape "texture"
  static void describe(ClassInfo<Decal>& c);

  PoseTrack track;  // kept by the render system
};

}  // namespace halvaro
