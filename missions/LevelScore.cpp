/*
 * Waits for the win panel, then scores the run once: the clock gives the stars, the record store
 * takes the result, and the panel's texts are written. A nonzero stars field marks the run as
 * scored.
 */
#include "missions/LevelScore.h"

#include <cmath>

#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"
#include "missions/LevelRecordStore.h"

namespace halvaro {

void LevelScore::onLoad() {
  // A bad setup is logged and nothing more; the scoring still runs with these values.
  if (level < 1 || parThree <= 0 || parTwo < parThree)
    Log::error("object \"" + object().path() + "\", LevelScore: needs level >= 1 and 0 < parThree <= parTwo (" +
               std::to_string(level) + ", " + std::to_string(parThree) + ", " + std::to_string(parTwo) + ")");
}

void LevelScore::onUpdate(float) {
  if (stars != 0 || !PanelWin->activeInHierarchy()) return;
  float seconds = timer->elapsed;
  stars = LevelRecordStore::starsFor(seconds, parThree, parTwo);
  // Milliseconds within what a record holds: a clock past it is no record of 1 ms.
  int ms = seconds > 0 ? static_cast<int>(std::lround(std::min(seconds, LevelRecordStore::kMaxMs / 1000.0f) * 1000)) : 0;
  // Read before the offer, which may overwrite the stored best that the comparison below needs.
  LevelRecord before = LevelRecordStore::read(engine().prefs(), level);
  LevelRecord now = LevelRecordStore::offer(engine().prefs(), level, ms, stars);
  timeText->text = "Time " + LevelRecordStore::formatTime(seconds);
  starsText->text = LevelRecordStore::starsText(stars);
  // A tie is no new best: with 58100 ms stored, another 58100 leaves the record as it was and
  // shows "Best 0:58.1".
  bool beaten = before.bestMs == 0 || now.bestMs < before.bestMs;
  bestText->text = beaten ? std::string("New best!") : "Best " + LevelRecordStore::formatTime(now.bestMs / 1000.0f);
}

void LevelScore::describe(ClassInfo<LevelScore>& c) {
  c.field("level", &LevelScore::level);
  c.field("timer", &LevelScore::timer);
  c.field("PanelWin", &LevelScore::PanelWin);
  c.field("parThree", &LevelScore::parThree);
  c.field("parTwo", &LevelScore::parTwo);
  c.field("timeText", &LevelScore::timeText);
  c.field("starsText", &LevelScore::starsText);
  c.field("bestText", &LevelScore::bestText);
  c.field("stars", &LevelScore::stars);
}

}  // namespace halvaro
