/*
 * Adds up frame time into elapsed and writes it to the HUD, until a panel ends the run.
 */
#include "missions/LevelTimer.h"

#include "engine/scene/ClassInfo.h"
#include "missions/LevelRecordStore.h"

namespace halvaro {

void LevelTimer::onUpdate(float dt) {
  if (stopped) return;
  // Tested before dt is added: once a panel shows, LevelScore reads the same elapsed whichever of
  // the two updates first.
  if (PanelWin->activeInHierarchy() || PanelLost->activeInHierarchy()) {
    stopped = true;
    return;
  }
  if (objectiveCard->activeInHierarchy()) return;
  elapsed += dt;
  timerText->text = LevelRecordStore::formatTime(elapsed);
}

void LevelTimer::describe(ClassInfo<LevelTimer>& c) {
  c.field("objectiveCard", &LevelTimer::objectiveCard);
  c.field("PanelWin", &LevelTimer::PanelWin);
  c.field("PanelLost", &LevelTimer::PanelLost);
  c.field("timerText", &LevelTimer::timerText);
  c.field("elapsed", &LevelTimer::elapsed);
  c.field("stopped", &LevelTimer::stopped);
}

}  // namespace halvaro
