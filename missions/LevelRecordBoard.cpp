/*
 * Fills the record lines once at start, from the stored settings, without watching for later
 * changes.
 */
#include "missions/LevelRecordBoard.h"

#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"
#include "missions/LevelRecordStore.h"

namespace halvaro {

void LevelRecordBoard::onStart() {
  for (size_t i = 0; i < records.size(); ++i) {
    // Stored levels count from 1 and the list from 0, so records[0] shows level 1.
    LevelRecord r = LevelRecordStore::read(engine().prefs(), static_cast<int>(i) + 1);
    std::string line = r.bestMs ? LevelRecordStore::formatTime(r.bestMs / 1000.0f) : "-";
    if (r.stars) line += "\n" + LevelRecordStore::starsText(r.stars);
    records[i]->text = line;
  }
}

void LevelRecordBoard::describe(ClassInfo<LevelRecordBoard>& c) { c.field("records", &LevelRecordBoard::records); }

}  // namespace halvaro
