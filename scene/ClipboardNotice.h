// Shows the share sheet's notice ("Copied to clipboard") in a text of the scene for a
// few seconds of real time after each share, also while the game is paused.
#pragma once

#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"

namespace halvaro {

template <class T>
class ClassInfo;

class ClipboardNotice : public Component {
 public:
  Ref<Text> label;       // its object is shown while the notice is up (not this object)
  float seconds = 2.5f;  // how long the notice stays, real seconds

  void onStart() override;
  void onUpdate(float dt) override;
  static void describe(ClassInfo<ClipboardNotice>& c);

 private:
  int seen_ = 0;
  double shownAt_ = -1;  // real seconds; < 0 while hidden
};

}  // namespace halvaro
