// A UI canvas: the root of a panel of images, texts and buttons. Its enabled flag
// shows or hides the whole panel (the machine panels use it as their state).
#pragma once

#include "engine/scene/Component.h"

namespace halvaro {

template <class T>
class ClassInfo;

class Canvas : public Component {
 public:
  Vec2 referenceSize{800, 400};  // layout units; scaled to fit the screen (see canvasScale)
  int sortOrder = 0;             // higher draws on top
  static void describe(ClassInfo<Canvas>& c);
};

// Layout units to pixels on a screen of that pixel size: by the reference height.
float canvasScale(const Canvas& canvas, Vec2 screenSize);

// True when every Canvas on the object and its ancestors is enabled and the object is
// active: what a UI element needs to be seen and touched.
bool onEnabledCanvas(const Object& object);

}  // namespace halvaro
