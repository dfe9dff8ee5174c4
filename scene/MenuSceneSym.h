// The machine selector of a level: two selection buttons hand the player's control to
// the crane carrier or the truck tractor, through timed start, stop and switch
// sequences that switch the machine's components and panel and play its engine
// sounds. The active machine is the one whose panel (canvasCompact or canvasTruck) is
// enabled; other components read those two flags. While keys are held it also shows
// the menu overlay and the info pictures.
#pragma once

#include "common/MachineSelection.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"

namespace halvaro {

template <class T>
class ClassInfo;
class ZKTCompactCar;
class ZKTCompactCrane;
class ZKTCompactSupport;
class ZKTCompactHook;
class ZKTTruckController;

class MenuSceneSym : public MachineSelection {
 public:
  Key onMenu;                  // the menu overlay shows while this key is held
  Ref<Canvas> menuCanvas;
  bool blockOnClic = true;     // click lock: selection clicks count only while true
  Ref<ZKTCompactCar> scriptC1;       // the carrier's drive; its motorSound plays the carrier's engine
  Ref<ZKTCompactCrane> scriptC2;
  Ref<ZKTCompactSupport> scriptC4;
  Ref<ZKTCompactHook> scriptC5;      // its blockRay_Bool lets the hook cast its rays
  Ref<Canvas> canvasCompact;         // the carrier's panel: enabled exactly while it is active
  bool ifStart_Bool_Compact = true;  // no machine was chosen yet in this scene
  Ref<ZKTTruckController> scriptT1;  // the truck's drive: motorSound and its body trucRig
  Ref<Canvas> canvasTruck;           // the truck's panel: enabled exactly while it is active
  bool ifStart_Bool_Truck = true;
  AudioClip startEngine;             // the three engine sounds, shared by both machines
  AudioClip stopEngine;
  AudioClip engine;                  // the running engine (hides Component::engine() here)
  Key infoKey;                       // the info pictures show while this key is held
  Ref<Image> infoCraneCompact;
  Ref<Image> infoTruck;
  Ref<Image> window;                 // these three hide while the info key is held
  Ref<Image> craneCompact;
  Ref<Image> truck;

  bool carrierActive() const override { return canvasCompact->enabled(); }
  bool truckActive() const override { return canvasTruck->enabled(); }

  // Selection buttons.
  void OnClick_Crane_Compact();
  void OnClick_Truck();

  // Timed sequences, started by name.
  Sequence StartCrane_Compact();
  Sequence Start_Truck();
  Sequence StopCrane_Compac();
  Sequence Stop_Truck();
  Sequence Crane_Compact();
  Sequence Truck();
  Sequence BlockOnClic();

  void onUpdate(float dt) override;  // menu and info keys
  static void describe(ClassInfo<MenuSceneSym>& c);

  static constexpr double kStartSoundDelay = 0.1;    // seconds from switch-on to the start sound
  static constexpr double kRunningSoundDelay = 0.64; // seconds from the start sound to the running sound
  static constexpr double kSwitchToTruckWait = 1.0;  // seconds between the carrier's stop and the truck's start
};

}  // namespace halvaro
