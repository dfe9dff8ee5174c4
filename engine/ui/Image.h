// A UI image: a solid colour, or an icon tinted by the colour.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace halvaro {

template <class T>
class ClassInfo;

class Image : public Component {
 public:
  Color32 color{255, 255, 255, 255};
  std::string sprite;          // icon name ("" = solid rectangle)
  float cornerRadius = 0;      // layout units, for rounded panels and buttons
  // Catches presses (for a button's own label or icon: passes them to the button).
  // Off: decoration, which presses go through.
  bool pressTarget = false;
  static void describe(ClassInfo<Image>& c);
};

}  // namespace halvaro
