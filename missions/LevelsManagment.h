// The player's progress: the highest unlocked level index, kept in the stored
// settings under "CurrentLvlMaxKey" (absent means 0). In the level menu it shows each
// level button unlocked or locked; a finished level's button stores the level reached;
// a reset wipes the progress. At most one lives at a time; a second destroys itself.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class LevelsManagment : public Component {
 public:
  static constexpr const char* kStoredKey = "CurrentLvlMaxKey";
  static constexpr const char* kLevelMenu = "MenuNiveles";

  // The live one, shared by the class; empty again once its object is destroyed
  // (so it never outlives its scene).
  static Ref<LevelsManagment> instance;

  std::string scene;              // state: the name of the scene it started in
  int levelNumber = 0;            // the level index that finishing this scene unlocks
  std::vector<Ref<Object>> levels;  // the level menu's buttons, level 0 first; each with a
                                    // Button, a Text on child 1 and the lock mark as child 2
  int CurrentLvlMax = 0;          // state: buttons 0..CurrentLvlMax are unlocked

  void onLoad() override;   // the single-instance check
  void onStart() override;  // reads the progress; shows it in the level menu
  void UpdateMissions();    // shows the progress on the level buttons
  void IncreaseLvl();       // stores levelNumber, never lowering what is stored
  void ResetLvl();          // wipes every stored key, then stores 0
  static void describe(ClassInfo<LevelsManagment>& c);
};

}  // namespace halvaro
