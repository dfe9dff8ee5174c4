// The first level's step guide beside the message strip: it names the next thing to do
// and the control that does it, from what the machines show (carrier chosen, crane
// powered, outriggers set, hook released, load attached, load on the bed, crane
// stowed, truck chosen, trailer coupled, goal reached). It only reads; it never blocks
// a control, so the player may do things in any order and it follows.
#pragma once

#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"

namespace halvaro {

template <class T>
class ClassInfo;
class Cargo;
class MenuSceneSym;
class ZKTCompactCrane;
class ZKTCompactHook;
class ZKTCompactSupport;
class ZKTTrailer;

class StepGuide : public Component {
 public:
  Ref<MenuSceneSym> menu;          // which machine is active
  Ref<ZKTCompactCrane> crane;
  Ref<ZKTCompactSupport> support;  // all four pads set: the outriggers stand
  Ref<ZKTCompactHook> hook;
  Ref<Cargo> load;
  Ref<ZKTTrailer> trailer;
  Ref<Object> PanelWin;
  Ref<Text> guideText;             // "what to do" over "control: name"
  int step = 0;                    // state: the step shown, 0 (choose the crane) .. 11 (done)

  void onUpdate(float dt) override;
  static void describe(ClassInfo<StepGuide>& c);

  // The step the machines are at, and its line.
  int currentStep() const;
  static const char* line(int step);
};

}  // namespace halvaro
