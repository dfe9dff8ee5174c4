/*
 * Simulates loading and showing a full-screen card for each ad unit, with time read from an
 * injected clock and no timers. Preparing a unit stores the second at which it will be ready, so
 * being loaded is only a comparison with the clock. Showing records the unit's key as the one on
 * screen; closing clears it and starts that unit's next load. The state can be written as JSON and
 * read back, apart from the clock, which is not part of the text.
 */
#include "engine/platform/AdsInterstitialManager.h"

#include <cassert>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace halvaro {

namespace {
bool allDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}
}  // namespace

bool isAdUnitId(std::string_view id) {
  constexpr std::string_view kPrefix = "ca-app-pub-";
  // The length test makes the fixed positions below valid: 11 prefix characters + 16 digits + 1
  // slash + 10 digits = 38, so rest has 27 characters with the slash at index 16.
  if (id.size() != 38 || id.substr(0, kPrefix.size()) != kPrefix) return false;
  std::string_view rest = id.substr(kPrefix.size());  // 16 digits, '/', 10 digits
  return rest[16] == '/' && allDigits(rest.substr(0, 16)) && allDigits(rest.substr(17));
}

bool isTestDeviceId(std::string_view id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'F')) return false;
  return true;
}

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
  // The request copies the test devices, so a later setTestDevices leaves earlier entries as they
  // were.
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
  // With a load started at 12.5 the entry holds 13.5, and the card counts as loaded from exactly
  // 13.5 on.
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
  // Cleared only after startLoad, which takes this very string by reference; cleared first, the
  // new load would be filed under an empty key.
  shown_.clear();
}

std::string AdsInterstitialManager::saveState() const {
  nlohmann::json j;
  j["emulator"] = emulatorIsTestDevice_;
  j["devices"] = testDevices_;
  // These are absolute clock readings, so they keep their meaning only under a clock that counts
  // on from the same origin.
  j["readyAt"] = readyAt_;
  j["first"] = firstKey_ ? nlohmann::json(*firstKey_) : nlohmann::json();
  j["shown"] = shown_;
  j["timesShown"] = timesShown_;
  nlohmann::json requests = nlohmann::json::array();
  for (const Request& r : requests_)
    requests.push_back({{"unit", r.adUnitId}, {"emulator", r.emulatorIsTestDevice}, {"devices", r.testDevices},
                        {"at", r.startedAt}});
  j["requests"] = requests;
  return j.dump();
}

bool AdsInterstitialManager::restoreState(const std::string& text) {
  try {
    nlohmann::json j = nlohmann::json::parse(text);
    // Filled as a separate object, so a missing key or a wrong type throws before this manager has
    // changed.
    AdsInterstitialManager s(clock_);
    s.emulatorIsTestDevice_ = j.at("emulator").get<bool>();
    s.testDevices_ = j.at("devices").get<std::vector<std::string>>();
    s.readyAt_ = j.at("readyAt").get<std::map<std::string, double>>();
    if (!j.at("first").is_null()) s.firstKey_ = j.at("first").get<std::string>();
    s.shown_ = j.at("shown").get<std::string>();
    s.timesShown_ = j.at("timesShown").get<int>();
    for (const auto& r : j.at("requests"))
      s.requests_.push_back({r.at("unit").get<std::string>(), r.at("emulator").get<bool>(),
                             r.at("devices").get<std::vector<std::string>>(), r.at("at").get<double>()});
    *this = std::move(s);
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

}  // namespace halvaro
