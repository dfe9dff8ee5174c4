#include "engine/platform/AdsInterstitialManager.h"

#include <cassert>

#include "engine/platform/GameSettings.h"
#include "engine/scene/Log.h"

namespace halvaro {

AdsInterstitialManager::AdsInterstitialManager(Clock clock) : clock_(std::move(clock)) {
  assert(clock_ && "the interstitial manager needs a clock");
}

void AdsInterstitialManager::setTestDevices(bool emulatorIsTestDevice, std::vector<std::string> deviceIds) {
  for (auto& id : deviceIds)
    if (!isTestDeviceId(id)) Log::warning("advertising test device \"" + id + "\" is not 32 upper-case hex digits");
  emulatorIsTestDevice_ = emulatorIsTestDevice;
  testDevices_ = std::move(deviceIds);
}

void AdsInterstitialManager::startLoad(const std::string& adUnitId) {
  double now = clock_();
  readyAt_[adUnitId] = now + kLoadSeconds;
  requests_.push_back({adUnitId, emulatorIsTestDevice_, testDevices_, now});
}

void AdsInterstitialManager::prepareInterstitial(const std::string& adUnitId) {
  if (!isAdUnitId(adUnitId)) {
    Log::warning("ad unit \"" + adUnitId + "\" is not in the form ca-app-pub-<16 digits>/<10 digits>; nothing prepared");
    return;
  }
  if (readyAt_.count(adUnitId)) return;  // kept already: loading or loaded
  startLoad(adUnitId);
  if (!firstKey_) firstKey_ = adUnitId;
}

bool AdsInterstitialManager::isLoaded(const std::string& key) const {
  auto it = readyAt_.find(key);
  return it != readyAt_.end() && clock_() >= it->second;
}

void AdsInterstitialManager::showInterstitial(const std::string& key) {
  if (showing() || !isLoaded(key)) return;
  shown_ = key;
  ++timesShown_;
}

void AdsInterstitialManager::close() {
  if (!showing()) return;
  // A card is seen once; the next one loads afresh.
  startLoad(shown_);
  shown_.clear();
}

}  // namespace halvaro
