// A diesel engine's sound at a firing rate that may change from sample to sample:
// a low harmonic body on the firing rate, and per firing an exhaust thump and an
// injector knock, a little uneven from cylinder to cylinder.
#pragma once

#include <vector>

#include "tools/synth/Dsp.h"

namespace halvaro::synth {

class EngineVoice {
 public:
  explicit EngineVoice(int rate);

  // The next sample at `firingHz` firings per second (36 Hz: a six-cylinder
  // four-stroke at 720 rpm) and `loudness` 0..1.
  float next(double firingHz, double loudness);

  // Firings so far; the thump of firing k depends only on k mod kDistinctFirings,
  // so a steady rate of a whole number of Hz repeats exactly every second.
  static constexpr int kDistinctFirings = 36;

 private:
  int rate_;
  double phase_ = 0.5;  // in firings; starts between firings so triggers fall clear of sample edges
  long firings_ = 0;
  std::vector<Samples> pulses_;  // one shape per distinct firing
  Samples tail_;                 // ring of the pulses still sounding
  size_t head_ = 0;
};

}  // namespace halvaro::synth
