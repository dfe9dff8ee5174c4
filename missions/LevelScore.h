// The score of a won level: when the win panel shows, the time from the level's clock
// earns one to three stars against the level's par times, the best time and stars are
// kept in the stored settings (see LevelRecordStore) and the win panel shows all three.
#pragma once

#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "missions/LevelTimer.h"

namespace halvaro {

template <class T>
class ClassInfo;

class LevelScore : public Component {
 public:
  int level = 1;              // the record's level, 1 for the first
  Ref<LevelTimer> timer;
  Ref<Object> PanelWin;
  float parThree = 0;         // seconds: at or under it, three stars
  float parTwo = 0;           // seconds: at or under it, two stars; slower earns one
  Ref<Text> timeText;         // "Time 1:05.3"
  Ref<Text> starsText;        // filled and empty stars
  Ref<Text> bestText;         // "Best 0:58.1" or "New best!"
  int stars = 0;              // state: the stars of this run, 0 until won

  void onLoad() override;
  void onUpdate(float dt) override;
  static void describe(ClassInfo<LevelScore>& c);
};

}  // namespace halvaro
