// The house card on screen: a full-screen canvas of the scene, enabled exactly while
// the run's interstitial manager shows a card. Its close button calls Close. Because
// the card belongs to the run, a card opened just before a scene change shows on in
// the next scene (when that scene has an overlay too).
#pragma once

#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"

namespace halvaro {

template <class T>
class ClassInfo;

class InterstitialOverlay : public Component {
 public:
  Ref<Canvas> card;  // the full-screen canvas (drawn above everything else)

  void onUpdate(float dt) override;
  void Close();  // bound to the card's close button
  static void describe(ClassInfo<InterstitialOverlay>& c);
};

}  // namespace halvaro
