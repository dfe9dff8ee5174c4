// The "back" key: Escape on a keyboard, Start on a gamepad. Each press presses the
// scene's own back button as a finger would (in a level the pause button, in a menu the
// button that leaves it), so the key does what the screen offers, and nothing when that
// button is hidden or greyed. The main menu has none: only its Quit button quits.
#pragma once

#include "engine/input/Key.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"

namespace halvaro {

template <class T>
class ClassInfo;

class BackButton : public Component {
 public:
  Ref<Button> button;               // pressed on each press of the key or the gamepad button
  Key key = *keyFromName("Escape");

  void onUpdate(float) override;
  static void describe(ClassInfo<BackButton>& c);

 private:
  bool startWasDown_ = false;  // the gamepad's Start in the last frame
};

}  // namespace halvaro
