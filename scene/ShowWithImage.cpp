/*
 * Copies each image's enabled flag to the group at the same index, once at load and then in every
 * late update.
 */
#include "scene/ShowWithImage.h"

#include "engine/scene/ClassInfo.h"

namespace halvaro {

void ShowWithImage::onLoad() {
  if (images.size() != groups.size())
    Log::error("object \"" + object().path() + "\", ShowWithImage: " + std::to_string(images.size()) +
               " images for " + std::to_string(groups.size()) + " groups; each image needs its group");
  onLateUpdate(0);
}

void ShowWithImage::onLateUpdate(float) {
  // Stops at the shorter list: with three images and two groups, the third image is ignored. Pairs
  // with an empty reference are skipped.
  for (size_t i = 0; i < images.size() && i < groups.size(); ++i)
    if (Image* image = images[i].get(); image && groups[i]) groups[i]->setActive(image->enabled());
}

void ShowWithImage::describe(ClassInfo<ShowWithImage>& c) {
  c.field("images", &ShowWithImage::images);
  c.field("groups", &ShowWithImage::groups);
}

}  // namespace halvaro
