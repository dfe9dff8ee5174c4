// The advertising package: one interstitial manager for the whole run. Interstitials
// are the game's own house card, a full-screen overlay with a close button; one
// becomes ready kLoadSeconds of real time after it was prepared. Nothing goes over
// the network. A scene shows the card with an InterstitialOverlay.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvaro {

// "ca-app-pub-" + 16 digits + "/" + 10 digits.
bool isAdUnitId(std::string_view id);
// 32 upper-case hexadecimal digits.
bool isTestDeviceId(std::string_view id);

class AdsInterstitialManager {
 public:
  static constexpr double kLoadSeconds = 1.0;  // simulated load, real seconds
  using Clock = std::function<double()>;       // real seconds since the run began

  explicit AdsInterstitialManager(Clock clock);

  // --- The three operations the game calls ---
  // Recorded for every later request.
  void setTestDevices(bool emulatorIsTestDevice, std::vector<std::string> deviceIds);
  // Starts loading an interstitial for the unit and keeps it under the unit's
  // identifier, unless one is kept for that unit already. The first one kept is the
  // manager's first interstitial.
  void prepareInterstitial(const std::string& adUnitId);
  // Shows that interstitial if it has finished loading; otherwise nothing happens.
  void showInterstitial(const std::string& key);
  // The first interstitial's key; none until something was prepared.
  const std::optional<std::string>& firstInterstitialKey() const { return firstKey_; }

  // --- The overlay's side ---
  bool isLoaded(const std::string& key) const;
  bool showing() const { return !shown_.empty(); }
  const std::string& shownKey() const { return shown_; }
  // Closes the card on screen; its unit starts loading a fresh one at once.
  void close();
  int timesShown() const { return timesShown_; }

  // One load started, with the test devices in force at the time.
  struct Request {
    std::string adUnitId;
    bool emulatorIsTestDevice = false;
    std::vector<std::string> testDevices;
    double startedAt = 0;  // real seconds
  };
  const std::vector<Request>& requests() const { return requests_; }

  // Everything above as one line of text, and back (a replay starts from it); false,
  // with nothing changed, on text that is not a saved state.
  std::string saveState() const;
  bool restoreState(const std::string& text);

 private:
  void startLoad(const std::string& adUnitId);
  Clock clock_;
  bool emulatorIsTestDevice_ = false;
  std::vector<std::string> testDevices_;
  std::map<std::string, double> readyAt_;  // kept interstitials: unit -> real second it is ready
  std::optional<std::string> firstKey_;
  std::string shown_;
  int timesShown_ = 0;
  std::vector<Request> requests_;
};

}  // namespace halvaro
