/*
 * Passes the settings' test device id and then their ad unit id to the run's interstitial manager
 * on start; without game services it does nothing.
 */
#include "ads/CargarIntersticial.h"

#include "common/GameServices.h"
#include "engine/scene/ClassInfo.h"

namespace halvaro {

void CargarIntersticial::onStart() {
  GameServices* s = GameServices::of(*this);
  if (!s) return;
  std::vector<std::string> testDevices{s->settings().testDeviceId};
  s->interstitials().setTestDevices(true, testDevices);
  s->interstitials().prepareInterstitial(s->settings().adUnitId);
}

void CargarIntersticial::describe(ClassInfo<CargarIntersticial>&) {}

}  // namespace halvaro
