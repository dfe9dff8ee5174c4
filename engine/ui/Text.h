// A UI text line (or lines, split at '\n').
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace halvaro {

template <class T>
class ClassInfo;

enum class TextAlign { Left, Center, Right };

class Text : public Component {
 public:
  std::string text;
  Color32 color{20, 20, 20, 255};
  int fontSize = 18;  // layout units (pixels at the canvas's reference size)
  TextAlign alignment = TextAlign::Center;
  bool bold = false;
  // Catches presses (for a button's own label or icon: passes them to the button).
  // Off: decoration, which presses go through.
  bool pressTarget = false;
  static void describe(ClassInfo<Text>& c);
};

}  // namespace halvaro
