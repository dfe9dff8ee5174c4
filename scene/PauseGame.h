// The pause button: each press stops or restarts the game's time, shows or hides the
// pause panel and turns the button's caption between "Pause" and "UnPause".
#pragma once

#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"

namespace halvaro {

template <class T>
class ClassInfo;

class PauseGame : public Component {
 public:
  bool isPause = false;    // state: true while paused; false at the start of every scene
  Ref<Object> pausepanel;  // hidden at the start
  Ref<Text> pausa;         // the pause button's caption

  void onStart() override;
  void paused();  // bound to the pause button
  static void describe(ClassInfo<PauseGame>& c);
};

}  // namespace halvaro
