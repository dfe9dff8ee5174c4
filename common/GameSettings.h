// The game's fixed identities, read once at start from data/settings.json and checked
// there: the store identifier, the store's web host, the makers' address and the
// advertising identifiers. A value in the wrong form stops the start with a message
// naming the file and the field.
//
//   { "applicationId": "com.halvaro.cranes",             reverse-domain form
//     "storeWebHost":  "store.example.com",              a host name, no scheme or path
//     "contactEmail":  "contact@halvaro.example",        a plain address, no display name
//     "adUnitId":      "ca-app-pub-0123456789012345/0123456789",   38 characters
//     "testDeviceId":  "0123456789ABCDEF0123456789ABCDEF" }        32 upper-case hex digits
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include "engine/platform/AdsInterstitialManager.h"  // the ad id formats

namespace halvaro {

struct GameSettings {
  static constexpr size_t kMaxFileBytes = 64 * 1024;      // five short values
  static constexpr size_t kMaxApplicationIdLength = 150;  // as application stores allow

  std::string applicationId;  // the game's identifier in the application store
  std::string storeWebHost;   // the application store's web host
  std::string contactEmail;   // where players write to the makers
  std::string adUnitId;       // the ad unit the interstitials are prepared for
  std::string testDeviceId;   // the one device registered as an advertising test device

  // Reads and checks a settings file. On a fault returns false with
  // "<file>, field \"<name>\": <what is wrong>" in *error and leaves *out alone.
  static bool load(const std::string& file, GameSettings* out, std::string* error);
  static bool parse(const std::string& text, const std::string& file, GameSettings* out, std::string* error);
  // "" when every value has its form, else what is wrong, naming the field.
  std::string check() const;

  // "market://details?id=<applicationId>": the store application's page of the game.
  std::string storeLink() const;
  // "https://<storeWebHost>/store/apps/details?id=<applicationId>": the same page on the web.
  std::string storeWebAddress() const;
};

// "com.example.game": two or more dot-separated parts, each a letter followed by
// letters, digits or underscores; at most 150 characters.
bool isReverseDomainName(std::string_view id);
// "store.example.com": two or more dot-separated labels of letters, digits and inner
// hyphens, at most 253 characters.
bool isHostName(std::string_view host);
// "name@example.com": one '@', a local part of letters, digits and . _ % + - (no dot at
// either end, no two dots together), and a host name.
bool isPlainEmailAddress(std::string_view address);

}  // namespace halvaro
