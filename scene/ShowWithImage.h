// Shows each group of texts exactly while its image is enabled, so that a picture's
// caption comes and goes with the picture (the menu and info overlays switch images).
#pragma once

#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"

namespace halvaro {

template <class T>
class ClassInfo;

class ShowWithImage : public Component {
 public:
  std::vector<Ref<Image>> images;
  std::vector<Ref<Object>> groups;  // groups[i] is active while images[i] is enabled

  void onLoad() override;
  void onLateUpdate(float dt) override;
  static void describe(ClassInfo<ShowWithImage>& c);
};

}  // namespace halvaro
