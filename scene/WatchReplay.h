// The win panel's "Watch replay" button: asks for the run of this level to be played
// back in the window; the recorder of the run takes the request (a playback of the
// run ignores its own press).
#pragma once

#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class WatchReplay : public Component {
 public:
  void Watch();
  static void describe(ClassInfo<WatchReplay>& c);
};

}  // namespace halvaro
