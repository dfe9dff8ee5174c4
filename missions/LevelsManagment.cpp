/*
 * Keeps the index of the highest open level in step with the stored settings and paints it on the
 * menu's buttons. Loading settles which instance lives and checks the buttons; starting reads the
 * progress. Later changes go through IncreaseLvl or ResetLvl, which store first and then repaint,
 * a repaint that does nothing outside the level menu.
 */
#include "missions/LevelsManagment.h"

#include <algorithm>

#include "common/Colors.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Ui.h"

namespace halvaro {

Ref<LevelsManagment> LevelsManagment::instance;

namespace {
// What a level button must carry; "" when it does.
std::string checkLevelButton(const Object& o) {
  if (!o.getComponent<Button>()) return "has no Button";
  // The child is tested first, since asking a missing one for its Text would dereference null.
  if (!o.child(1) || !o.child(1)->getComponent<Text>()) return "has no Text on child 1 (the caption)";
  if (!o.child(2)) return "has no child 2 (the lock mark)";
  return "";
}
}  // namespace

void LevelsManagment::onLoad() {
  if (!instance) {
    instance = this;
  } else {
    object().destroy();
    return;
  }
  for (size_t i = 0; i < levels.size(); ++i)
    if (Object* o = levels[i].get(); o)
      if (std::string why = checkLevelButton(*o); !why.empty())
        Log::error("object \"" + object().path() + "\", LevelsManagment, field \"levels\", item " +
                   std::to_string(i) + ": \"" + o->path() + "\" " + why);
}

void LevelsManagment::onStart() {
  // Set before UpdateMissions can run, as that compares it with the menu's name.
  scene = Component::scene().name();
  Prefs& prefs = engine().prefs();
  CurrentLvlMax = prefs.getInt(kStoredKey, 0);
  if (CurrentLvlMax < 0) {
    Log::warning(std::string("stored level progress \"") + kStoredKey + "\" is " + std::to_string(CurrentLvlMax) +
                 ", below 0; the first level stays open");
    CurrentLvlMax = 0;
  }
  if (scene != kLevelMenu) {
    Log::info(scene);
    return;
  }
  // With nothing stored, the buttons keep the look the scene gave them.
  if (prefs.hasKey(kStoredKey)) UpdateMissions();
}

void LevelsManagment::UpdateMissions() {
  if (scene != kLevelMenu) {
    Log::info(scene);
    return;
  }
  for (size_t i = 0; i < levels.size(); ++i) {
    Object* level = levels[i].get();
    if (!level || !checkLevelButton(*level).empty()) continue;  // reported when loaded
    // Compared as signed numbers. With CurrentLvlMax 2, buttons 0 to 2 open and button 3 stays
    // locked with its mark showing.
    bool unlocked = static_cast<long>(i) <= CurrentLvlMax;
    level->getComponent<Button>()->interactable = unlocked;
    level->child(1)->getComponent<Text>()->color = unlocked ? colors::kCaptionUnlocked : colors::kCaptionLocked;
    level->child(2)->setActive(!unlocked);
  }
}

// Takes the larger of the stored value and levelNumber, not the member's old value: with 4 stored,
// finishing a scene whose levelNumber is 2 keeps 4.
void LevelsManagment::IncreaseLvl() {
  // Replaying an earlier level keeps the levels unlocked since.
  CurrentLvlMax = std::max(engine().prefs().getInt(kStoredKey, 0), levelNumber);
  engine().prefs().setInt(kStoredKey, CurrentLvlMax);
  UpdateMissions();
  Log::info(std::to_string(CurrentLvlMax));
}

// The best times and stars of LevelRecordStore lie in the same settings, so they go too.
void LevelsManagment::ResetLvl() {
  CurrentLvlMax = 0;
  engine().prefs().replaceAll({{kStoredKey, 0}});  // one save: a kill cannot leave the store empty
  UpdateMissions();
}

void LevelsManagment::describe(ClassInfo<LevelsManagment>& c) {
  c.field("scene", &LevelsManagment::scene);
  c.field("levelNumber", &LevelsManagment::levelNumber);
  c.field("levels", &LevelsManagment::levels);
  c.field("CurrentLvlMax", &LevelsManagment::CurrentLvlMax);
  c.operation("UpdateMissions", &LevelsManagment::UpdateMissions);
  c.operation("IncreaseLvl", &LevelsManagment::IncreaseLvl);
  c.operation("ResetLvl", &LevelsManagment::ResetLvl);
}

}  // namespace halvaro
