/*
 * Registers the fields a scene file can set on a decal. The shape is written as a word, and a new
 * shape needs its pair here before scenes can name it.
 */
#include "engine/render/Decal.h"

#include "engine/scene/ClassInfo.h"

namespace halvaro {

void Decal::describe(ClassInfo<Decal>& c) {
  using render::DecalShape;
  c.field("shape", &Decal::shape,
          {{"rectangle", DecalShape::Rectangle}, {"disc", DecalShape::Disc}, {"ring", DecalShape::Ring},
           {"frame", DecalShape::Frame}, {"arrow", DecalShape::Arrow}, {"texture", DecalShape::Texture}});
  c.field("size", &Decal::size);
  c.field("color", &Decal::color);
  c.field("emissive", &Decal::emissive);
  c.field("texture", &Decal::texture);
}

}  // namespace halvaro
