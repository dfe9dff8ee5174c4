// The level's clock on the HUD: it starts once the objective card is dismissed, runs
// with the game's time (a pause stops it) and stops for good when the win or the loss
// panel shows.
#pragma once

#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"

namespace halvaro {

template <class T>
class ClassInfo;

class LevelTimer : public Component {
 public:
  Ref<Object> objectiveCard;  // the clock waits while it shows
  Ref<Object> PanelWin;
  Ref<Object> PanelLost;
  Ref<Text> timerText;        // HUD reading, "m:ss.t"
  float elapsed = 0;          // state: seconds of play so far
  bool stopped = false;       // state: a panel ended the level

  void onUpdate(float dt) override;
  static void describe(ClassInfo<LevelTimer>& c);
};

}  // namespace halvaro
