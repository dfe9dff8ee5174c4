/*
 * Flips one flag per press and sets the panel, time scale and caption to match, so the four change
 * together.
 */
#include "scene/PauseGame.h"

#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"

namespace halvaro {

// Hides the panel to agree with isPause, which starts false, whatever state the scene gave it.
void PauseGame::onStart() { pausepanel->setActive(false); }

void PauseGame::paused() {
  if (!isPause) {
    pausepanel->setActive(true);
    engine().setTimeScale(0);
    isPause = true;
    pausa->text = "UnPause";
  } else {
    pausepanel->setActive(false);
    engine().setTimeScale(1);
    isPause = false;
    pausa->text = "Pause";
  }
}

void PauseGame::describe(ClassInfo<PauseGame>& c) {
  c.field("isPause", &PauseGame::isPause);
  c.field("pausepanel", &PauseGame::pausepanel);
  c.field("pausa", &PauseGame::pausa);
  c.operation("paused", &PauseGame::paused);
}

}  // namespace halvaro
