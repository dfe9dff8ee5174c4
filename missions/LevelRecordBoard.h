// The level menu's records: each level button's record line shows the best time and
// stars kept for that level ("Best 1:05.3" over filled and empty stars), or "-" when
// the level has none yet.
#pragma once

#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"

namespace halvaro {

template <class T>
class ClassInfo;

class LevelRecordBoard : public Component {
 public:
  std::vector<Ref<Text>> records;  // one line per level button, the first level first

  void onStart() override;
  static void describe(ClassInfo<LevelRecordBoard>& c);
};

}  // namespace halvaro
