// The game's settings file (store, e-mail and advertising identities).
#include "common/GameSettings.h"
#include "tests/fuzz/FuzzTarget.h"

using namespace halvaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameSettings s;
  std::string err;
  if (!GameSettings::parse(std::string(reinterpret_cast<const char*>(data), size), "settings.json", &s, &err)) {
    fuzz::expectNamed(err, "settings.json");
    // Caps the message length: 1000 bytes pass, 1001 are a finding.
    if (err.size() > 1000) fuzz::finding("a refusal of " + std::to_string(err.size()) + " bytes");
  } else if (!s.check().empty()) {
    // Whatever parse accepts must also leave check with nothing to report, so the two have to
    // agree on the rules.
    fuzz::finding("accepted settings fail their own check");
  }
  return 0;
}
