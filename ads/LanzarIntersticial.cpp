/*
 * Answers a button press by asking the manager for its first key and handing that key back to be
 * shown; no services or no key ends it quietly.
 */
#include "ads/LanzarIntersticial.h"

#include "common/GameServices.h"
#include "engine/scene/ClassInfo.h"

namespace halvaro {

void LanzarIntersticial::MostrarInterstcial() {
  GameServices* s = GameServices::of(*this);
  if (!s) return;
  AdsInterstitialManager& manager = s->interstitials();
  if (const auto& key = manager.firstInterstitialKey()) manager.showInterstitial(*key);
}

void LanzarIntersticial::describe(ClassInfo<LanzarIntersticial>& c) {
  c.operation("MostrarInterstcial", &LanzarIntersticial::MostrarInterstcial);
}

}  // namespace halvaro
