/*
 * Lists an image's saved fields, tying each name used in scene files to the member it fills.
 */
#include "engine/ui/Image.h"

#include "engine/scene/ClassInfo.h"

namespace halvaro {

void Image::describe(ClassInfo<Image>& c) {
  c.field("color", &Image::color);
  c.field("sprite", &Image::sprite);
  c.field("cornerRadius", &Image::cornerRadius);
  c.field("pressTarget", &Image::pressTarget);
}

}  // namespace halvaro
